# Deployment settings: every outside address the client uses. These are the
# compiled-in defaults; a JSON file named by TALVIK_DEPLOYMENT_FILE overrides
# any of them at run time (development, tests, the local demo).
set(TALVIK_API_HOST "api.talvik.app" CACHE STRING "Host of the backend API")
# Documentation-range address (TEST-NET-3) until the operators assign the real one.
set(TALVIK_FALLBACK_URLS "https://203.0.113.10/v1" CACHE STRING "Comma-separated fallback API base URLs")
set(TALVIK_WEBSITE_DOMAIN "talvik.app" CACHE STRING "Domain of the web site; also the trusted update source")
set(TALVIK_SUPPORT_CHAT_URL "https://t.me/talvik_support" CACHE STRING "Support chat link")
set(TALVIK_PUBLIC_IP_URL "https://ip.talvik.app/" CACHE STRING "Public-IP echo service (answers the caller's address as text)")
set(TALVIK_CONNECTIVITY_URLS "http://check1.talvik.app/generate_204,http://check2.talvik.app/generate_204,http://check3.talvik.app/generate_204"
    CACHE STRING "Comma-separated connectivity-check URLs (three)")
set(TALVIK_FLAG_IMAGE_BASE_URL "https://flags.talvik.app/" CACHE STRING "Base URL of the flag-image service")
set(TALVIK_EXTRA_CA_FILE "" CACHE FILEPATH "Optional extra CA certificate (PEM) trusted for local development")

if(WIN32)
  set(TALVIK_PLATFORM_NAME "windows")
else()
  set(TALVIK_PLATFORM_NAME "linux")
endif()
