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
</context>
</TS>
