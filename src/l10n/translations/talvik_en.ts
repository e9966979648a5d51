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
    <message id="dashboard_connected_title">
        <source>VPN connected</source>
        <translation>VPN connected</translation>
    </message>
    <message id="dashboard_connected_subtitle">
        <source>Your connection is secure</source>
        <translation>Your connection is secure</translation>
    </message>
    <message id="dashboard_connecting_title">
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message id="dashboard_connecting_subtitle">
        <source>Establishing connection</source>
        <translation>Establishing connection</translation>
    </message>
    <message id="dashboard_error_title">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="dashboard_error_subtitle">
        <source>Please try again</source>
        <translation>Please try again</translation>
    </message>
    <message id="dashboard_disconnected_title">
        <source>VPN disconnected</source>
        <translation>VPN disconnected</translation>
    </message>
    <message id="dashboard_disconnected_subtitle">
        <source>Your traffic is not protected</source>
        <translation>Your traffic is not protected</translation>
    </message>
    <message id="dashboard_connect">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="dashboard_disconnect">
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message id="dashboard_external_ip">
        <source>External IP: %1</source>
        <translation>External IP: %1</translation>
    </message>
    <message id="dashboard_current_session">
        <source>Current session</source>
        <translation>Current session</translation>
    </message>
    <message id="dashboard_downloaded">
        <source>Downloaded</source>
        <translation>Downloaded</translation>
    </message>
    <message id="dashboard_uploaded">
        <source>Uploaded</source>
        <translation>Uploaded</translation>
    </message>
    <message id="dashboard_protocol">
        <source>Protocol: Talvik Shield</source>
        <translation>Protocol: Talvik Shield</translation>
    </message>
    <message id="dashboard_version">
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message id="dashboard_bytes">
        <source>%1 B</source>
        <translation>%1 B</translation>
    </message>
    <message id="dashboard_kilobytes">
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message id="dashboard_megabytes">
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message id="dashboard_gigabytes">
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message id="quality_no_connection">
        <source>No connection</source>
        <translation>No connection</translation>
    </message>
    <message id="quality_measuring">
        <source>Measuring…</source>
        <translation>Measuring…</translation>
    </message>
    <message id="quality_excellent">
        <source>Excellent · %1 ms</source>
        <translation>Excellent · %1 ms</translation>
    </message>
    <message id="quality_good">
        <source>Good · %1 ms</source>
        <translation>Good · %1 ms</translation>
    </message>
    <message id="quality_weak">
        <source>Weak · %1 ms</source>
        <translation>Weak · %1 ms</translation>
    </message>
    <message id="features_kill_switch">
        <source>Kill Switch</source>
        <translation>Kill Switch</translation>
    </message>
    <message id="features_kill_switch_on">
        <source>On</source>
        <translation>On</translation>
    </message>
    <message id="features_leak_protection">
        <source>Leak protection</source>
        <translation>Leak protection</translation>
    </message>
    <message id="features_leak_protection_on">
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message id="features_auto_connect">
        <source>Auto-connect</source>
        <translation>Auto-connect</translation>
    </message>
    <message id="features_auto_connect_on">
        <source>On</source>
        <translation>On</translation>
    </message>
    <message id="features_off">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="features_split">
        <source>Split tunneling</source>
        <translation>Split tunneling</translation>
    </message>
    <message id="features_split_all">
        <source>All traffic</source>
        <translation>All traffic</translation>
    </message>
    <message id="features_split_only">
        <source>Only: %1</source>
        <translation>Only: %1</translation>
    </message>
    <message id="features_split_exclusions">
        <source>Exclusions: %1</source>
        <translation>Exclusions: %1</translation>
    </message>
    <message id="features_split_not_configured">
        <source>Not configured</source>
        <translation>Not configured</translation>
    </message>
    <message id="features_autostart_enabled_windows">
        <source>Will start when Windows starts</source>
        <translation>Will start when Windows starts</translation>
    </message>
    <message id="features_autostart_enabled_session">
        <source>Will start when you sign in to the computer</source>
        <translation>Will start when you sign in to the computer</translation>
    </message>
    <message id="features_autostart_disabled">
        <source>Autostart disabled</source>
        <translation>Autostart disabled</translation>
    </message>
    <message id="vpn_error_unsafe_credentials">
        <source>The server sent connection details that cannot be used safely. Try another location.</source>
        <translation>The server sent connection details that cannot be used safely. Try another location.</translation>
    </message>
    <message id="vpn_error_unsafe_dns_setting">
        <source>The DNS setting contains characters that are not allowed. Change it in the settings.</source>
        <translation>The DNS setting contains characters that are not allowed. Change it in the settings.</translation>
    </message>
    <message id="vpn_error_tunnel_folder_untrusted">
        <source>The folder %1 cannot be trusted: it belongs to another user or leads somewhere else. Remove it, then connect again.</source>
        <translation>The folder %1 cannot be trusted: it belongs to another user or leads somewhere else. Remove it, then connect again.</translation>
    </message>
    <message id="vpn_error_tunnel_folder_unprepared">
        <source>The folder %1 could not be prepared for the tunnel.</source>
        <translation>The folder %1 could not be prepared for the tunnel.</translation>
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
    <message id="vpn_error_firewall">
        <source>The firewall rules could not be put in force. The connection was stopped so that nothing leaks.</source>
        <translation>The firewall rules could not be put in force. The connection was stopped so that nothing leaks.</translation>
    </message>
    <message id="vpn_error_connection_lost">
        <source>Connection lost. VPN disconnected.</source>
        <translation>Connection lost. VPN disconnected.</translation>
    </message>
    <message id="vpn_error_no_device_id">
        <source>The server did not register this device. Please try again</source>
        <translation>The server did not register this device. Please try again</translation>
    </message>
    <message id="settings_section_connection">
        <source>CONNECTION</source>
        <translation>CONNECTION</translation>
    </message>
    <message id="settings_nav_vpn">
        <source>VPN settings</source>
        <translation>VPN settings</translation>
    </message>
    <message id="settings_nav_dns">
        <source>DNS servers</source>
        <translation>DNS servers</translation>
    </message>
    <message id="settings_nav_kill_switch">
        <source>Kill Switch</source>
        <translation>Kill Switch</translation>
    </message>
    <message id="settings_nav_split">
        <source>Split tunneling</source>
        <translation>Split tunneling</translation>
    </message>
    <message id="settings_section_app">
        <source>APP</source>
        <translation>APP</translation>
    </message>
    <message id="settings_nav_preferences">
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message id="settings_nav_logging">
        <source>Logging</source>
        <translation>Logging</translation>
    </message>
    <message id="settings_section_help">
        <source>HELP</source>
        <translation>HELP</translation>
    </message>
    <message id="settings_nav_about">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="settings_nav_faq">
        <source>FAQ</source>
        <translation>FAQ</translation>
    </message>
    <message id="settings_nav_support">
        <source>Contact support</source>
        <translation>Contact support</translation>
    </message>
    <message id="settings_sign_out">
        <source>Sign out</source>
        <translation>Sign out</translation>
    </message>
    <message id="settings_restart_hint">
        <source>Changes will apply the next time the VPN connects.</source>
        <translation>Changes will apply the next time the VPN connects.</translation>
    </message>
    <message id="settings_language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="settings_language_system">
        <source>System default</source>
        <translation>System default</translation>
    </message>
    <message id="settings_version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="settings_vpn_description">
        <source>Encryption and key exchange are fixed by the WireGuard protocol and can't be changed.</source>
        <translation>Encryption and key exchange are fixed by the WireGuard protocol and can't be changed.</translation>
    </message>
    <message id="settings_protocol">
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message id="settings_protocol_value">
        <source>Talvik Shield</source>
        <translation>Talvik Shield</translation>
    </message>
    <message id="settings_encryption">
        <source>Encryption</source>
        <translation>Encryption</translation>
    </message>
    <message id="settings_key_exchange">
        <source>Key exchange</source>
        <translation>Key exchange</translation>
    </message>
    <message id="settings_keepalive">
        <source>Keepalive</source>
        <translation>Keepalive</translation>
    </message>
    <message id="settings_keepalive_description">
        <source>Interval of ping packets through NAT. Lower is more stable, higher uses less traffic.</source>
        <translation>Interval of ping packets through NAT. Lower is more stable, higher uses less traffic.</translation>
    </message>
    <message id="settings_keepalive_off">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="settings_keepalive_seconds">
        <source>%1 sec</source>
        <translation>%1 sec</translation>
    </message>
    <message id="settings_mtu">
        <source>MTU</source>
        <translation>MTU</translation>
    </message>
    <message id="settings_mtu_description">
        <source>Maximum packet size. "Auto" suits most users; lower values help on unstable mobile networks.</source>
        <translation>Maximum packet size. "Auto" suits most users; lower values help on unstable mobile networks.</translation>
    </message>
    <message id="settings_mtu_auto">
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message id="settings_dns_description">
        <source>Name servers used while the VPN is active.</source>
        <translation>Name servers used while the VPN is active.</translation>
    </message>
    <message id="settings_dns_custom">
        <source>Custom DNS</source>
        <translation>Custom DNS</translation>
    </message>
    <message id="settings_dns_primary">
        <source>Primary</source>
        <translation>Primary</translation>
    </message>
    <message id="settings_dns_backup">
        <source>Backup</source>
        <translation>Backup</translation>
    </message>
    <message id="settings_dns_apply">
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message id="settings_dns_invalid_address">
        <source>Enter an IP address, for example 1.1.1.1</source>
        <translation>Enter an IP address, for example 1.1.1.1</translation>
    </message>
    <message id="settings_kill_switch_description">
        <source>Blocks the internet connection if the VPN drops, preventing traffic leaks.</source>
        <translation>Blocks the internet connection if the VPN drops, preventing traffic leaks.</translation>
    </message>
    <message id="settings_kill_switch_enable">
        <source>Enable Kill Switch</source>
        <translation>Enable Kill Switch</translation>
    </message>
    <message id="settings_kill_switch_subtitle">
        <source>Block traffic outside the VPN</source>
        <translation>Block traffic outside the VPN</translation>
    </message>
    <message id="settings_split_description">
        <source>Choose which networks go through the VPN and which go direct.</source>
        <translation>Choose which networks go through the VPN and which go direct.</translation>
    </message>
    <message id="settings_split_all_title">
        <source>All traffic through VPN</source>
        <translation>All traffic through VPN</translation>
    </message>
    <message id="settings_split_all_subtitle">
        <source>Default mode — everything is encrypted and routed through the VPN</source>
        <translation>Default mode — everything is encrypted and routed through the VPN</translation>
    </message>
    <message id="settings_split_include_title">
        <source>Only listed networks through VPN</source>
        <translation>Only listed networks through VPN</translation>
    </message>
    <message id="settings_split_include_subtitle">
        <source>All other traffic goes direct</source>
        <translation>All other traffic goes direct</translation>
    </message>
    <message id="settings_split_exclude_title">
        <source>Listed networks direct, everything else through VPN</source>
        <translation>Listed networks direct, everything else through VPN</translation>
    </message>
    <message id="settings_split_exclude_subtitle">
        <source>Useful for local networks and banking apps</source>
        <translation>Useful for local networks and banking apps</translation>
    </message>
    <message id="settings_split_list_heading">
        <source>Network list (CIDR)</source>
        <translation>Network list (CIDR)</translation>
    </message>
    <message id="settings_split_empty">
        <source>The list is empty. Add a network or pick a preset below.</source>
        <translation>The list is empty. Add a network or pick a preset below.</translation>
    </message>
    <message id="settings_split_field_hint">
        <source>E.g. 192.168.0.0/16</source>
        <translation>E.g. 192.168.0.0/16</translation>
    </message>
    <message id="settings_split_add">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="settings_split_remove">
        <source>Remove %1</source>
        <translation>Remove %1</translation>
    </message>
    <message id="settings_split_clear">
        <source>Clear list</source>
        <translation>Clear list</translation>
    </message>
    <message id="settings_split_presets">
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message id="settings_split_error_invalid">
        <source>Invalid format. Example: 192.168.0.0/16</source>
        <translation>Invalid format. Example: 192.168.0.0/16</translation>
    </message>
    <message id="settings_split_error_duplicate">
        <source>Already in the list</source>
        <translation>Already in the list</translation>
    </message>
    <message id="settings_split_preset_messengers">
        <source>Messengers</source>
        <translation>Messengers</translation>
    </message>
    <message id="settings_split_preset_messengers_description">
        <source>Telegram, WhatsApp, Signal</source>
        <translation>Telegram, WhatsApp, Signal</translation>
    </message>
    <message id="settings_split_preset_local">
        <source>Local network</source>
        <translation>Local network</translation>
    </message>
    <message id="settings_split_preset_local_description">
        <source>To exclude from VPN: NAS, printers, router</source>
        <translation>To exclude from VPN: NAS, printers, router</translation>
    </message>
    <message id="settings_launch_at_startup">
        <source>Launch at startup</source>
        <translation>Launch at startup</translation>
    </message>
    <message id="settings_launch_at_startup_subtitle_windows">
        <source>Start the app when Windows starts</source>
        <translation>Start the app when Windows starts</translation>
    </message>
    <message id="settings_launch_at_startup_subtitle_linux">
        <source>Start the app when you sign in to the computer</source>
        <translation>Start the app when you sign in to the computer</translation>
    </message>
    <message id="settings_auto_connect">
        <source>Auto-connect</source>
        <translation>Auto-connect</translation>
    </message>
    <message id="settings_auto_connect_subtitle">
        <source>Connect to the VPN on launch</source>
        <translation>Connect to the VPN on launch</translation>
    </message>
    <message id="settings_start_minimized">
        <source>Start minimized</source>
        <translation>Start minimized</translation>
    </message>
    <message id="settings_start_minimized_subtitle">
        <source>Launch the app minimized</source>
        <translation>Launch the app minimized</translation>
    </message>
    <message id="settings_logging_description">
        <source>When enabled, app logs are saved. Off by default.</source>
        <translation>When enabled, app logs are saved. Off by default.</translation>
    </message>
    <message id="settings_logging_save">
        <source>Save logs</source>
        <translation>Save logs</translation>
    </message>
    <message id="settings_logging_open_folder">
        <source>Open logs folder</source>
        <translation>Open logs folder</translation>
    </message>
    <message id="settings_logging_open_failed">
        <source>Couldn't open the folder</source>
        <translation>Couldn't open the folder</translation>
    </message>
    <message id="settings_logging_clear">
        <source>Clear logs</source>
        <translation>Clear logs</translation>
    </message>
    <message id="settings_logging_cleared">
        <source>Logs cleared</source>
        <translation>Logs cleared</translation>
    </message>
    <message id="settings_logging_clear_failed">
        <source>Failed to clear logs</source>
        <translation>Failed to clear logs</translation>
    </message>
    <message id="settings_about_title">
        <source>About Talvik VPN</source>
        <translation>About Talvik VPN</translation>
    </message>
    <message id="settings_platform">
        <source>Platform</source>
        <translation>Platform</translation>
    </message>
    <message id="settings_platform_windows">
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message id="settings_platform_linux">
        <source>Linux</source>
        <translation>Linux</translation>
    </message>
    <message id="settings_check_updates">
        <source>Check for updates</source>
        <translation>Check for updates</translation>
    </message>
    <message id="settings_update_available">
        <source>Version %1 is available</source>
        <translation>Version %1 is available</translation>
    </message>
    <message id="settings_update_hint">
        <source>Click to download the update</source>
        <translation>Click to download the update</translation>
    </message>
    <message id="settings_update_button">
        <source>Update</source>
        <translation>Update</translation>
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
    <message id="cli_error_bad_private_key">
        <source>The private key must be 32 bytes in Base64 on one line</source>
        <translation>The private key must be 32 bytes in Base64 on one line</translation>
    </message>
    <message id="cli_error_no_last_connection">
        <source>There is no earlier connection to resume</source>
        <translation>There is no earlier connection to resume</translation>
    </message>
    <message id="cli_error_client_running">
        <source>Talvik VPN is running. Change the connection or the sign-in in its window, or close it first</source>
        <translation>Talvik VPN is running. Change the connection or the sign-in in its window, or close it first</translation>
    </message>
    <message id="cli_status_node">
        <source>Node: %1 (%2)</source>
        <translation>Node: %1 (%2)</translation>
    </message>
    <message id="cli_status_region">
        <source>Region: %1</source>
        <translation>Region: %1</translation>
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
    <message id="update_error_checksum">
        <source>the downloaded file does not match the published checksum</source>
        <translation>the downloaded file does not match the published checksum</translation>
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
    <message id="login_error_invalid_email">
        <source>Enter a valid email</source>
        <translation>Enter a valid email</translation>
    </message>
    <message id="login_error_code_length">
        <source>The code is 6 digits</source>
        <translation>The code is 6 digits</translation>
    </message>
    <message id="login_step_1_of_2">
        <source>Step 1 of 2</source>
        <translation>Step 1 of 2</translation>
    </message>
    <message id="login_step_2_of_2">
        <source>Step 2 of 2</source>
        <translation>Step 2 of 2</translation>
    </message>
    <message id="login_title_email">
        <source>Sign in to Talvik</source>
        <translation>Sign in to Talvik</translation>
    </message>
    <message id="login_title_code">
        <source>Enter the code from the email</source>
        <translation>Enter the code from the email</translation>
    </message>
    <message id="login_subtitle_email">
        <source>Enter your email and we'll send you a sign-in code. No password needed</source>
        <translation>Enter your email and we'll send you a sign-in code. No password needed</translation>
    </message>
    <message id="login_subtitle_code">
        <source>We sent a 6-digit code to </source>
        <translation>We sent a 6-digit code to </translation>
    </message>
    <message id="login_email_hint">
        <source>Email address</source>
        <translation>Email address</translation>
    </message>
    <message id="login_code_hint">
        <source>Code from the email</source>
        <translation>Code from the email</translation>
    </message>
    <message id="login_feature_no_passwords">
        <source>No passwords — just a code from your email</source>
        <translation>No passwords — just a code from your email</translation>
    </message>
    <message id="login_feature_privacy">
        <source>We don't store or share your data. Your privacy is protected</source>
        <translation>We don't store or share your data. Your privacy is protected</translation>
    </message>
    <message id="login_get_code">
        <source>Get code</source>
        <translation>Get code</translation>
    </message>
    <message id="login_sending_code">
        <source>Sending the code...</source>
        <translation>Sending the code...</translation>
    </message>
    <message id="login_sign_in">
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message id="login_checking_code">
        <source>Checking the code...</source>
        <translation>Checking the code...</translation>
    </message>
    <message id="login_auto_account">
        <source>If you don't have an account yet, it will be created automatically</source>
        <translation>If you don't have an account yet, it will be created automatically</translation>
    </message>
    <message id="login_use_another_email">
        <source>Use another email</source>
        <translation>Use another email</translation>
    </message>
    <message id="login_resend_in">
        <source>Resend in %1s</source>
        <translation>Resend in %1s</translation>
    </message>
    <message id="login_send_again">
        <source>Send again</source>
        <translation>Send again</translation>
    </message>
    <message id="login_info_title">
        <source>Your email is your account</source>
        <translation>Your email is your account</translation>
    </message>
    <message id="login_info_subtitle">
        <source>Signing in takes a few seconds</source>
        <translation>Signing in takes a few seconds</translation>
    </message>
    <message id="login_step2_title">
        <source>Preparing a secure connection</source>
        <translation>Preparing a secure connection</translation>
    </message>
    <message id="login_step2_title_done">
        <source>Talvik is ready</source>
        <translation>Talvik is ready</translation>
    </message>
    <message id="login_step2_description">
        <source>Talvik is setting up a secure connection for your device</source>
        <translation>Talvik is setting up a secure connection for your device</translation>
    </message>
    <message id="login_step2_description_done">
        <source>All set! Talvik is protecting your connection.</source>
        <translation>All set! Talvik is protecting your connection.</translation>
    </message>
    <message id="login_step2_checking_code">
        <source>Checking the code</source>
        <translation>Checking the code</translation>
    </message>
    <message id="login_step2_setting_up">
        <source>Setting up Talvik Shield</source>
        <translation>Setting up Talvik Shield</translation>
    </message>
    <message id="login_step2_network_security">
        <source>Checking network security</source>
        <translation>Checking network security</translation>
    </message>
    <message id="login_step2_starting">
        <source>Starting protection</source>
        <translation>Starting protection</translation>
    </message>
    <message id="regions_title">
        <source>Regions</source>
        <translation>Regions</translation>
    </message>
    <message id="regions_title_favourites">
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message id="regions_section_all">
        <source>All countries</source>
        <translation>All countries</translation>
    </message>
    <message id="regions_section_favourites">
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message id="regions_empty">
        <source>No regions found</source>
        <translation>No regions found</translation>
    </message>
    <message id="regions_empty_favourites">
        <source>No favorite regions</source>
        <translation>No favorite regions</translation>
    </message>
    <message id="regions_show_all">
        <source>Show all countries (%1+)</source>
        <translation>Show all countries (%1+)</translation>
    </message>
    <message id="regions_search_hint">
        <source>Search countries or cities</source>
        <translation>Search countries or cities</translation>
    </message>
    <message id="regions_sort_by_ping">
        <source>By ping</source>
        <translation>By ping</translation>
    </message>
    <message id="regions_sort_name_ascending">
        <source>By name (A → Z)</source>
        <translation>By name (A → Z)</translation>
    </message>
    <message id="regions_sort_name_descending">
        <source>By name (Z → A)</source>
        <translation>By name (Z → A)</translation>
    </message>
    <message id="regions_sort_button">
        <source>Sort: %1</source>
        <translation>Sort: %1</translation>
    </message>
    <message id="regions_filter_button">
        <source>Filters</source>
        <translation>Filters</translation>
    </message>
    <message id="regions_fast_only">
        <source>Fast only (&lt;150 ms)</source>
        <translation>Fast only (&lt;150 ms)</translation>
    </message>
    <message id="regions_reset_filters">
        <source>Reset filters</source>
        <translation>Reset filters</translation>
    </message>
    <message id="regions_refresh">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="regions_no_connection">
        <source>No connection</source>
        <translation>No connection</translation>
    </message>
    <message id="regions_retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="regions_row_connecting">
        <source>Connecting…</source>
        <translation>Connecting…</translation>
    </message>
    <message id="regions_row_connected_in">
        <source>Connected · %1</source>
        <translation>Connected · %1</translation>
    </message>
    <message id="regions_row_connected">
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message id="regions_row_unavailable">
        <source>Region unavailable</source>
        <translation>Region unavailable</translation>
    </message>
    <message id="regions_row_auto_server">
        <source>Auto server selection</source>
        <translation>Auto server selection</translation>
    </message>
    <message id="regions_latency_ms">
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message id="regions_latency_not_measured">
        <source>not measured</source>
        <translation>not measured</translation>
    </message>
    <message id="regions_fastest_title">
        <source>Fastest region</source>
        <translation>Fastest region</translation>
    </message>
    <message id="regions_fastest_tag">
        <source>AUTO</source>
        <translation>AUTO</translation>
    </message>
    <message id="regions_no_servers">
        <source>No servers available in this region</source>
        <translation>No servers available in this region</translation>
    </message>
    <message id="regions_favourites_failed">
        <source>Failed to update favorites</source>
        <translation>Failed to update favorites</translation>
    </message>
    <message id="regions_add_favourite">
        <source>Add to favorites</source>
        <translation>Add to favorites</translation>
    </message>
    <message id="regions_remove_favourite">
        <source>Remove from favorites</source>
        <translation>Remove from favorites</translation>
    </message>
    <message id="main_nav_regions">
        <source>Regions</source>
        <translation>Regions</translation>
    </message>
    <message id="main_nav_favourites">
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message id="main_nav_settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="title_bar_minimize">
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message id="title_bar_maximize">
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message id="title_bar_restore">
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message id="title_bar_close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="update_pill_dismiss">
        <source>Hide the update offer</source>
        <translation>Hide the update offer</translation>
    </message>
    <message id="login_paste">
        <source>Paste from the clipboard</source>
        <translation>Paste from the clipboard</translation>
    </message>
    <message id="splash_loading">
        <source>Loading</source>
        <translation>Loading</translation>
    </message>
    <message id="secure_store_missing">
        <source>No secure store to keep the sign-in: the Secret Service is not running. Sign in to a desktop session or install the gnome-keyring package</source>
        <translation>No secure store to keep the sign-in: the Secret Service is not running. Sign in to a desktop session or install the gnome-keyring package</translation>
    </message>
    <message id="helper_not_running">
        <source>The Talvik helper service is not running. Start it with: sudo systemctl start talvik-helper</source>
        <translation>The Talvik helper service is not running. Start it with: sudo systemctl start talvik-helper</translation>
    </message>
    <message id="cli_help_usage">
        <source>usage</source>
        <translation>usage</translation>
    </message>
    <message id="cli_help_commands">
        <source>commands</source>
        <translation>commands</translation>
    </message>
    <message id="cli_help_options">
        <source>options</source>
        <translation>options</translation>
    </message>
    <message id="cli_help_option_deployment">
        <source>read the backend's addresses from FILE</source>
        <translation>read the backend's addresses from FILE</translation>
    </message>
    <message id="cli_help_option_help">
        <source>print this help, or a command's</source>
        <translation>print this help, or a command's</translation>
    </message>
    <message id="cli_help_option_version">
        <source>print the version</source>
        <translation>print the version</translation>
    </message>
    <message id="cli_help_exit_codes">
        <source>exit codes: 0 success, 1 failure, 2 wrong usage</source>
        <translation>exit codes: 0 success, 1 failure, 2 wrong usage</translation>
    </message>
    <message id="cli_help_login">
        <source>sign in; the code mailed to EMAIL is read from standard input</source>
        <translation>sign in; the code mailed to EMAIL is read from standard input</translation>
    </message>
    <message id="cli_help_logout">
        <source>sign out</source>
        <translation>sign out</translation>
    </message>
    <message id="cli_help_regions">
        <source>print the service's regions, one JSON object a line</source>
        <translation>print the service's regions, one JSON object a line</translation>
    </message>
    <message id="cli_help_servers">
        <source>print the service's nodes, one JSON object a line</source>
        <translation>print the service's nodes, one JSON object a line</translation>
    </message>
    <message id="cli_help_connect">
        <source>connect and print every change of the tunnel's state (--json: one JSON
object a line); without --until it supervises the tunnel until
interrupted (Ctrl+C disconnects)</source>
        <translation>connect and print every change of the tunnel's state (--json: one JSON
object a line); without --until it supervises the tunnel until
interrupted (Ctrl+C disconnects)</translation>
    </message>
    <message id="cli_help_disconnect">
        <source>take the tunnel down and remove the firewall rules</source>
        <translation>take the tunnel down and remove the firewall rules</translation>
    </message>
    <message id="cli_help_status">
        <source>print the tunnel's state, also of a tunnel an earlier process left up
(--json: as one JSON object)</source>
        <translation>print the tunnel's state, also of a tunnel an earlier process left up
(--json: as one JSON object)</translation>
    </message>
    <message id="cli_help_diagnose">
        <source>find out where the network breaks (the service, the internet or a
stuck tunnel) and print it as one JSON object</source>
        <translation>find out where the network breaks (the service, the internet or a
stuck tunnel) and print it as one JSON object</translation>
    </message>
    <message id="cli_help_settings">
        <source>show the tunnel settings, or change one</source>
        <translation>show the tunnel settings, or change one</translation>
    </message>
    <message id="cli_help_config">
        <source>print the tunnel configuration built from a credentials file (the
private key read from FILE, or from standard input with -)</source>
        <translation>print the tunnel configuration built from a credentials file (the
private key read from FILE, or from standard input with -)</translation>
    </message>
</context>
</TS>
