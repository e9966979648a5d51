<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="main_server_count_one">
        <source>%1 server</source>
        <translation>%1 server</translation>
    </message>
    <message id="main_server_count_other">
        <source>%1 servers</source>
        <translation>%1 servers</translation>
    </message>
    <message id="main_region_nodes_online_one">
        <source>%1 of %2 server</source>
        <translation>%1 of %2 server</translation>
    </message>
    <message id="main_region_nodes_online_other">
        <source>%1 of %2 servers</source>
        <translation>%1 of %2 servers</translation>
    </message>
    <message id="vpn_error_unsafe_credentials">
        <source>The server sent connection details that cannot be used safely. Try another location.</source>
        <translation>The server sent connection details that cannot be used safely. Try another location.</translation>
    </message>
    <message id="vpn_error_unsafe_dns_setting">
        <source>The DNS setting contains characters that are not allowed. Change it in the settings.</source>
        <translation>The DNS setting contains characters that are not allowed. Change it in the settings.</translation>
    </message>
    <message id="vpn_error_session_expired">
        <source>Session expired. Please sign in again.</source>
        <translation>Session expired. Please sign in again.</translation>
    </message>
    <message id="vpn_error_server_not_found">
        <source>Server not found.</source>
        <translation>Server not found.</translation>
    </message>
    <message id="vpn_error_no_connection">
        <source>No connection to the server.</source>
        <translation>No connection to the server.</translation>
    </message>
    <message id="vpn_error_no_response">
        <source>The server did not respond to the connection. VPN is off, try another region</source>
        <translation>The server did not respond to the connection. VPN is off, try another region</translation>
    </message>
    <message id="vpn_error_connection_lost">
        <source>Connection lost. VPN disconnected.</source>
        <translation>Connection lost. VPN disconnected.</translation>
    </message>
    <message id="api_refresh_unreachable">
        <source>refresh: server unreachable</source>
        <translation>refresh: server unreachable</translation>
    </message>
    <message id="network_status_online">
        <source>The server did not respond in time. Please try again</source>
        <translation>The server did not respond in time. Please try again</translation>
    </message>
    <message id="network_status_offline">
        <source>No internet. Check your network connection</source>
        <translation>No internet. Check your network connection</translation>
    </message>
    <message id="network_status_stale_tunnel">
        <source>A stuck VPN tunnel seems to be blocking the network. Disconnect VPN and try again</source>
        <translation>A stuck VPN tunnel seems to be blocking the network. Disconnect VPN and try again</translation>
    </message>
    <message id="network_status_api_unreachable">
        <source>Internet works, but the Talvik server is unreachable from your network. Trying backup addresses</source>
        <translation>Internet works, but the Talvik server is unreachable from your network. Trying backup addresses</translation>
    </message>
    <message id="auth_error_no_connection">
        <source>No connection to the server</source>
        <translation>No connection to the server</translation>
    </message>
    <message id="auth_error_invalid_credentials">
        <source>Incorrect email or password</source>
        <translation>Incorrect email or password</translation>
    </message>
    <message id="auth_error_account_blocked">
        <source>Account blocked</source>
        <translation>Account blocked</translation>
    </message>
    <message id="auth_error_email_registered">
        <source>This email is already registered</source>
        <translation>This email is already registered</translation>
    </message>
    <message id="auth_error_invalid_data">
        <source>Invalid data format</source>
        <translation>Invalid data format</translation>
    </message>
    <message id="auth_error_too_many_attempts">
        <source>Too many attempts. Try again later</source>
        <translation>Too many attempts. Try again later</translation>
    </message>
    <message id="auth_error_server">
        <source>Server error. Try again later</source>
        <translation>Server error. Try again later</translation>
    </message>
    <message id="auth_error_generic">
        <source>Something went wrong. Please try again</source>
        <translation>Something went wrong. Please try again</translation>
    </message>
    <message id="cli_prompt_code">
        <source>Code from the email: </source>
        <translation>Code from the email: </translation>
    </message>
    <message id="cli_error_no_code">
        <source>No code was entered</source>
        <translation>No code was entered</translation>
    </message>
    <message id="cli_error_secure_store">
        <source>The secure store is unavailable</source>
        <translation>The secure store is unavailable</translation>
    </message>
    <message id="cli_error_read_file">
        <source>Cannot read %1</source>
        <translation>Cannot read %1</translation>
    </message>
    <message id="cli_error_bad_credentials">
        <source>%1 does not hold valid connection credentials</source>
        <translation>%1 does not hold valid connection credentials</translation>
    </message>
    <message id="cli_error_no_device_key">
        <source>This computer has no device key yet. Sign in first</source>
        <translation>This computer has no device key yet. Sign in first</translation>
    </message>
    <message id="cli_error_no_last_connection">
        <source>There is no earlier connection to resume</source>
        <translation>There is no earlier connection to resume</translation>
    </message>
    <message id="cli_error_client_running">
        <source>Talvik VPN is running. Change the connection or the sign-in in its window, or close it first</source>
        <translation>Talvik VPN is running. Change the connection or the sign-in in its window, or close it first</translation>
    </message>
    <message id="cli_error_cli_running">
        <source>Another talvik-cli command is changing the connection or the sign-in. Try again when it has ended</source>
        <translation>Another talvik-cli command is changing the connection or the sign-in. Try again when it has ended</translation>
    </message>
    <message id="app_name">
        <source>Talvik</source>
        <translation>Talvik</translation>
    </message>
    <message id="title_bar_title">
        <source>Talvik VPN</source>
        <translation>Talvik VPN</translation>
    </message>
    <message id="force_update_title">
        <source>Update required</source>
        <translation>Update required</translation>
    </message>
    <message id="force_update_message_before">
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message id="force_update_message_after">
        <source> is available.
This version of the app is no longer supported.
Please update to continue.</source>
        <translation> is available.
This version of the app is no longer supported.
Please update to continue.</translation>
    </message>
    <message id="force_update_button">
        <source>Update app</source>
        <translation>Update app</translation>
    </message>
    <message id="update_progress_title">
        <source>Downloading update</source>
        <translation>Downloading update</translation>
    </message>
    <message id="update_progress_connecting">
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message id="update_pill_label">
        <source>Update </source>
        <translation>Update </translation>
    </message>
    <message id="update_pill_action">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="update_link_check">
        <source>Check for updates</source>
        <translation>Check for updates</translation>
    </message>
    <message id="update_link_checking">
        <source>Checking...</source>
        <translation>Checking...</translation>
    </message>
    <message id="update_link_available">
        <source>Update available!</source>
        <translation>Update available!</translation>
    </message>
    <message id="update_link_up_to_date">
        <source>Up to date</source>
        <translation>Up to date</translation>
    </message>
    <message id="tray_status_connected">
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message id="tray_status_connecting">
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message id="tray_status_not_connected">
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message id="tray_disconnect">
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message id="tray_connect">
        <source>Connect to VPN</source>
        <translation>Connect to VPN</translation>
    </message>
    <message id="tray_show">
        <source>Open window</source>
        <translation>Open window</translation>
    </message>
    <message id="tray_quit">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="tray_tooltip">
        <source>Talvik VPN</source>
        <translation>Talvik VPN</translation>
    </message>
    <message id="update_failed">
        <source>Update failed: %1</source>
        <translation>Update failed: %1</translation>
    </message>
    <message id="update_error_untrusted_source">
        <source>untrusted update source: %1</source>
        <translation>untrusted update source: %1</translation>
    </message>
    <message id="update_error_download">
        <source>could not download the update</source>
        <translation>could not download the update</translation>
    </message>
    <message id="update_error_save">
        <source>could not save the update to %1</source>
        <translation>could not save the update to %1</translation>
    </message>
    <message id="update_error_start">
        <source>could not start the installer</source>
        <translation>could not start the installer</translation>
    </message>
    <message id="app_error_cli_running">
        <source>talvik-cli is changing the connection or the sign-in. Start Talvik VPN again when it has ended</source>
        <translation>talvik-cli is changing the connection or the sign-in. Start Talvik VPN again when it has ended</translation>
    </message>
</context>
</TS>
