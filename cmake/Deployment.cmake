# Deployment settings: every outside address the client uses. These are the
# compiled-in defaults; a JSON file named by TALVIK_DEPLOYMENT_FILE overrides
# any of them at run time (development, tests, the local demo).
set(TALVIK_API_HOST "api.talvik.app" CACHE STRING "Host of the backend API")
# Documentation-range address (TEST-NET-3) until the operators assign the real one.
set(TALVIK_FALLBACK_URLS "https://203.0.113.10/v1" CACHE STRING "Comma-separated fallback API base URLs")
set(TALVIK_WEBSITE_DOMAIN "talvik.app" CACHE STRING "Domain of the web site; also the trusted update source")
set(TALVIK_SUPPORT_CHAT_URL "https://t.me/talvik_support" CACHE STRING "Support chat link")
set(TALVIK_PUBLIC_IP_URL "https://ip.talvik.app/" CACHE STRING "Public-IP echo service (answers the caller's address as text)")
# The connectivity checks must not depend on the service: when only its
# domain is blocked or down, they tell "the internet works" apart from "the
# service is unreachable", and the first of them is also the watchdog's probe
# through the tunnel, which would otherwise judge a healthy tunnel dead. Two
# pages of a public connectivity-check service (its main host and its check
# host, both answering 204) and a public DNS resolver by its IPv4 address.
set(TALVIK_CONNECTIVITY_CHECK_URLS "https://www.google.com/generate_204,https://connectivitycheck.gstatic.com/generate_204,https://1.1.1.1/cdn-cgi/trace"
    CACHE STRING "Comma-separated connectivity-check URLs (three), independent of the service")
set(TALVIK_FLAG_IMAGE_BASE_URL "https://flags.talvik.app/" CACHE STRING "Base URL of the flag-image service")
set(TALVIK_EXTRA_CA_FILE "" CACHE FILEPATH "Optional extra CA certificate (PEM) trusted for local development")

if(WIN32)
  set(TALVIK_PLATFORM_NAME "windows")
else()
  set(TALVIK_PLATFORM_NAME "linux")
endif()
