<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name></name>
    <message id="main_server_count_one">
        <source>%1 server</source>
        <translation>%1 сервер</translation>
    </message>
    <message id="main_server_count_few">
        <source>%1 servers</source>
        <translation>%1 сервера</translation>
    </message>
    <message id="main_server_count_many">
        <source>%1 servers</source>
        <translation>%1 серверов</translation>
    </message>
    <message id="main_region_nodes_online_one">
        <source>%1 of %2 server</source>
        <translation>%1 из %2 сервера</translation>
    </message>
    <message id="main_region_nodes_online_few">
        <source>%1 of %2 servers</source>
        <translation>%1 из %2 серверов</translation>
    </message>
    <message id="main_region_nodes_online_many">
        <source>%1 of %2 servers</source>
        <translation>%1 из %2 серверов</translation>
    </message>
    <message id="dashboard_connected_title">
        <source>VPN connected</source>
        <translation>VPN подключён</translation>
    </message>
    <message id="dashboard_connected_subtitle">
        <source>Your connection is secure</source>
        <translation>Ваше соединение защищено</translation>
    </message>
    <message id="dashboard_connecting_title">
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message id="dashboard_connecting_subtitle">
        <source>Establishing connection</source>
        <translation>Устанавливаем соединение</translation>
    </message>
    <message id="dashboard_error_title">
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message id="dashboard_error_subtitle">
        <source>Please try again</source>
        <translation>Попробуйте ещё раз</translation>
    </message>
    <message id="dashboard_disconnected_title">
        <source>VPN disconnected</source>
        <translation>VPN отключён</translation>
    </message>
    <message id="dashboard_disconnected_subtitle">
        <source>Your traffic is not protected</source>
        <translation>Ваш трафик не защищён</translation>
    </message>
    <message id="dashboard_connect">
        <source>Connect</source>
        <translation>Подключиться</translation>
    </message>
    <message id="dashboard_disconnect">
        <source>Disconnect</source>
        <translation>Отключиться</translation>
    </message>
    <message id="dashboard_external_ip">
        <source>External IP: %1</source>
        <translation>Внешний IP: %1</translation>
    </message>
    <message id="dashboard_current_session">
        <source>Current session</source>
        <translation>Текущая сессия</translation>
    </message>
    <message id="dashboard_downloaded">
        <source>Downloaded</source>
        <translation>Скачано</translation>
    </message>
    <message id="dashboard_uploaded">
        <source>Uploaded</source>
        <translation>Загружено</translation>
    </message>
    <message id="dashboard_protocol">
        <source>Protocol: Talvik Shield</source>
        <translation>Протокол: Talvik Shield</translation>
    </message>
    <message id="dashboard_version">
        <source>Version: %1</source>
        <translation>Версия: %1</translation>
    </message>
    <message id="dashboard_bytes">
        <source>%1 B</source>
        <translation>%1 Б</translation>
    </message>
    <message id="dashboard_kilobytes">
        <source>%1 KB</source>
        <translation>%1 КБ</translation>
    </message>
    <message id="dashboard_megabytes">
        <source>%1 MB</source>
        <translation>%1 МБ</translation>
    </message>
    <message id="dashboard_gigabytes">
        <source>%1 GB</source>
        <translation>%1 ГБ</translation>
    </message>
    <message id="quality_no_connection">
        <source>No connection</source>
        <translation>Нет соединения</translation>
    </message>
    <message id="quality_measuring">
        <source>Measuring…</source>
        <translation>Измеряем…</translation>
    </message>
    <message id="quality_excellent">
        <source>Excellent · %1 ms</source>
        <translation>Отличное · %1 мс</translation>
    </message>
    <message id="quality_good">
        <source>Good · %1 ms</source>
        <translation>Хорошее · %1 мс</translation>
    </message>
    <message id="quality_weak">
        <source>Weak · %1 ms</source>
        <translation>Слабое · %1 мс</translation>
    </message>
    <message id="features_kill_switch">
        <source>Kill Switch</source>
        <translation>Kill Switch</translation>
    </message>
    <message id="features_kill_switch_on">
        <source>On</source>
        <translation>Включён</translation>
    </message>
    <message id="features_leak_protection">
        <source>Leak protection</source>
        <translation>Защита от утечек</translation>
    </message>
    <message id="features_leak_protection_on">
        <source>Active</source>
        <translation>Активно</translation>
    </message>
    <message id="features_auto_connect">
        <source>Auto-connect</source>
        <translation>Автоподключение</translation>
    </message>
    <message id="features_auto_connect_on">
        <source>On</source>
        <translation>Включено</translation>
    </message>
    <message id="features_off">
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message id="features_split">
        <source>Split tunneling</source>
        <translation>Разделённое туннелирование</translation>
    </message>
    <message id="features_split_all">
        <source>All traffic</source>
        <translation>Весь трафик</translation>
    </message>
    <message id="features_split_only">
        <source>Only: %1</source>
        <translation>Только: %1</translation>
    </message>
    <message id="features_split_exclusions">
        <source>Exclusions: %1</source>
        <translation>Исключений: %1</translation>
    </message>
    <message id="features_split_not_configured">
        <source>Not configured</source>
        <translation>Не настроено</translation>
    </message>
    <message id="features_autostart_enabled_windows">
        <source>Will start when Windows starts</source>
        <translation>Будет запускаться при старте Windows</translation>
    </message>
    <message id="features_autostart_enabled_session">
        <source>Will start when you sign in to the computer</source>
        <translation>Будет запускаться при входе в систему</translation>
    </message>
    <message id="features_autostart_disabled">
        <source>Autostart disabled</source>
        <translation>Автозапуск отключён</translation>
    </message>
    <message id="vpn_error_unsafe_credentials">
        <source>The server sent connection details that cannot be used safely. Try another location.</source>
        <translation>Сервер прислал параметры подключения, которые нельзя безопасно использовать. Попробуйте другую локацию.</translation>
    </message>
    <message id="vpn_error_unsafe_dns_setting">
        <source>The DNS setting contains characters that are not allowed. Change it in the settings.</source>
        <translation>Настройка DNS содержит недопустимые символы. Измените её в настройках.</translation>
    </message>
    <message id="vpn_error_tunnel_folder_untrusted">
        <source>The folder %1 cannot be trusted: it belongs to another user or leads somewhere else. Remove it, then connect again.</source>
        <translation>Папке %1 нельзя доверять: она принадлежит другому пользователю или ведёт в другое место. Удалите её и подключитесь снова.</translation>
    </message>
    <message id="vpn_error_tunnel_folder_unprepared">
        <source>The folder %1 could not be prepared for the tunnel.</source>
        <translation>Не удалось подготовить папку %1 для туннеля.</translation>
    </message>
    <message id="vpn_error_session_expired">
        <source>Session expired. Please sign in again.</source>
        <translation>Сессия истекла. Войдите снова.</translation>
    </message>
    <message id="vpn_error_server_not_found">
        <source>Server not found.</source>
        <translation>Сервер не найден.</translation>
    </message>
    <message id="vpn_error_no_connection">
        <source>No connection to the server.</source>
        <translation>Нет соединения с сервером.</translation>
    </message>
    <message id="vpn_error_no_response">
        <source>The server did not respond to the connection. VPN is off, try another region</source>
        <translation>Сервер не ответил на подключение. VPN отключён, попробуйте другой регион</translation>
    </message>
    <message id="vpn_error_firewall">
        <source>The firewall rules could not be put in force. The connection was stopped so that nothing leaks.</source>
        <translation>Не удалось применить правила брандмауэра. Подключение остановлено, чтобы ничего не утекло.</translation>
    </message>
    <message id="vpn_error_connection_lost">
        <source>Connection lost. VPN disconnected.</source>
        <translation>Соединение потеряно. VPN отключён.</translation>
    </message>
    <message id="vpn_error_no_device_id">
        <source>The server did not register this device. Please try again</source>
        <translation>Сервер не зарегистрировал это устройство. Попробуйте ещё раз</translation>
    </message>
    <message id="settings_section_connection">
        <source>CONNECTION</source>
        <translation>ПОДКЛЮЧЕНИЕ</translation>
    </message>
    <message id="settings_nav_vpn">
        <source>VPN settings</source>
        <translation>Настройки VPN</translation>
    </message>
    <message id="settings_nav_dns">
        <source>DNS servers</source>
        <translation>DNS серверы</translation>
    </message>
    <message id="settings_nav_kill_switch">
        <source>Kill Switch</source>
        <translation>Kill Switch</translation>
    </message>
    <message id="settings_nav_split">
        <source>Split tunneling</source>
        <translation>Раздельное туннелирование</translation>
    </message>
    <message id="settings_section_app">
        <source>APP</source>
        <translation>ПРИЛОЖЕНИЕ</translation>
    </message>
    <message id="settings_nav_preferences">
        <source>Preferences</source>
        <translation>Параметры</translation>
    </message>
    <message id="settings_nav_logging">
        <source>Logging</source>
        <translation>Логирование</translation>
    </message>
    <message id="settings_section_help">
        <source>HELP</source>
        <translation>ПОМОЩЬ</translation>
    </message>
    <message id="settings_nav_about">
        <source>About</source>
        <translation>О приложении</translation>
    </message>
    <message id="settings_nav_faq">
        <source>FAQ</source>
        <translation>Ответы на вопросы</translation>
    </message>
    <message id="settings_nav_support">
        <source>Contact support</source>
        <translation>Написать в поддержку</translation>
    </message>
    <message id="settings_sign_out">
        <source>Sign out</source>
        <translation>Выйти из аккаунта</translation>
    </message>
    <message id="settings_restart_hint">
        <source>Changes will apply the next time the VPN connects.</source>
        <translation>Изменения применятся при следующем подключении VPN.</translation>
    </message>
    <message id="settings_language">
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message id="settings_language_system">
        <source>System default</source>
        <translation>Как в системе</translation>
    </message>
    <message id="settings_version">
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message id="settings_vpn_description">
        <source>Encryption and key exchange are fixed by the WireGuard protocol and can't be changed.</source>
        <translation>Шифрование и обмен ключами фиксированы протоколом WireGuard и недоступны для изменения.</translation>
    </message>
    <message id="settings_protocol">
        <source>Protocol</source>
        <translation>Протокол</translation>
    </message>
    <message id="settings_protocol_value">
        <source>Talvik Shield</source>
        <translation>Talvik Shield</translation>
    </message>
    <message id="settings_encryption">
        <source>Encryption</source>
        <translation>Шифрование</translation>
    </message>
    <message id="settings_key_exchange">
        <source>Key exchange</source>
        <translation>Обмен ключами</translation>
    </message>
    <message id="settings_keepalive">
        <source>Keepalive</source>
        <translation>Keepalive</translation>
    </message>
    <message id="settings_keepalive_description">
        <source>Interval of ping packets through NAT. Lower is more stable, higher uses less traffic.</source>
        <translation>Интервал ping-пакетов через NAT. Меньше — стабильнее, больше — экономнее по трафику.</translation>
    </message>
    <message id="settings_keepalive_off">
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message id="settings_keepalive_seconds">
        <source>%1 sec</source>
        <translation>%1 сек.</translation>
    </message>
    <message id="settings_mtu">
        <source>MTU</source>
        <translation>MTU</translation>
    </message>
    <message id="settings_mtu_description">
        <source>Maximum packet size. "Auto" suits most users; lower values help on unstable mobile networks.</source>
        <translation>Максимальный размер пакета. «Авто» подходит большинству; меньшие значения помогают на нестабильных мобильных сетях.</translation>
    </message>
    <message id="settings_mtu_auto">
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message id="settings_dns_description">
        <source>Name servers used while the VPN is active.</source>
        <translation>Серверы имён, используемые при активном VPN.</translation>
    </message>
    <message id="settings_dns_custom">
        <source>Custom DNS</source>
        <translation>Свой DNS</translation>
    </message>
    <message id="settings_dns_primary">
        <source>Primary</source>
        <translation>Основной</translation>
    </message>
    <message id="settings_dns_backup">
        <source>Backup</source>
        <translation>Резервный</translation>
    </message>
    <message id="settings_dns_apply">
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message id="settings_dns_invalid_address">
        <source>Enter an IP address, for example 1.1.1.1</source>
        <translation>Введите IP-адрес, например 1.1.1.1</translation>
    </message>
    <message id="settings_kill_switch_description">
        <source>Blocks the internet connection if the VPN drops, preventing traffic leaks.</source>
        <translation>Блокирует интернет-соединение при отключении VPN, защищая от утечки трафика.</translation>
    </message>
    <message id="settings_kill_switch_enable">
        <source>Enable Kill Switch</source>
        <translation>Включить Kill Switch</translation>
    </message>
    <message id="settings_kill_switch_subtitle">
        <source>Block traffic outside the VPN</source>
        <translation>Блокировать трафик без VPN</translation>
    </message>
    <message id="settings_split_description">
        <source>Choose which networks go through the VPN and which go direct.</source>
        <translation>Выберите, какие сети идут через VPN, а какие — напрямую.</translation>
    </message>
    <message id="settings_split_all_title">
        <source>All traffic through VPN</source>
        <translation>Весь трафик через VPN</translation>
    </message>
    <message id="settings_split_all_subtitle">
        <source>Default mode — everything is encrypted and routed through the VPN</source>
        <translation>Стандартный режим — всё шифруется и идёт через VPN</translation>
    </message>
    <message id="settings_split_include_title">
        <source>Only listed networks through VPN</source>
        <translation>Только указанные сети через VPN</translation>
    </message>
    <message id="settings_split_include_subtitle">
        <source>All other traffic goes direct</source>
        <translation>Остальной трафик идёт напрямую</translation>
    </message>
    <message id="settings_split_exclude_title">
        <source>Listed networks direct, everything else through VPN</source>
        <translation>Указанные сети — напрямую, остальное — через VPN</translation>
    </message>
    <message id="settings_split_exclude_subtitle">
        <source>Useful for local networks and banking apps</source>
        <translation>Полезно для локальной сети, банковских приложений</translation>
    </message>
    <message id="settings_split_list_heading">
        <source>Network list (CIDR)</source>
        <translation>Список сетей (CIDR)</translation>
    </message>
    <message id="settings_split_empty">
        <source>The list is empty. Add a network or pick a preset below.</source>
        <translation>Список пуст. Добавьте сеть или выберите пресет ниже.</translation>
    </message>
    <message id="settings_split_field_hint">
        <source>E.g. 192.168.0.0/16</source>
        <translation>Например 192.168.0.0/16</translation>
    </message>
    <message id="settings_split_add">
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message id="settings_split_remove">
        <source>Remove %1</source>
        <translation>Удалить %1</translation>
    </message>
    <message id="settings_split_clear">
        <source>Clear list</source>
        <translation>Очистить список</translation>
    </message>
    <message id="settings_split_presets">
        <source>Presets</source>
        <translation>Пресеты</translation>
    </message>
    <message id="settings_split_error_invalid">
        <source>Invalid format. Example: 192.168.0.0/16</source>
        <translation>Неверный формат. Пример: 192.168.0.0/16</translation>
    </message>
    <message id="settings_split_error_duplicate">
        <source>Already in the list</source>
        <translation>Уже в списке</translation>
    </message>
    <message id="settings_split_preset_messengers">
        <source>Messengers</source>
        <translation>Мессенджеры</translation>
    </message>
    <message id="settings_split_preset_messengers_description">
        <source>Telegram, WhatsApp, Signal</source>
        <translation>Telegram, WhatsApp, Signal</translation>
    </message>
    <message id="settings_split_preset_local">
        <source>Local network</source>
        <translation>Локальная сеть</translation>
    </message>
    <message id="settings_split_preset_local_description">
        <source>To exclude from VPN: NAS, printers, router</source>
        <translation>Для исключения из VPN: NAS, принтеры, роутер</translation>
    </message>
    <message id="settings_launch_at_startup">
        <source>Launch at startup</source>
        <translation>Автозапуск</translation>
    </message>
    <message id="settings_launch_at_startup_subtitle_windows">
        <source>Start the app when Windows starts</source>
        <translation>Запускать приложение при старте Windows</translation>
    </message>
    <message id="settings_launch_at_startup_subtitle_linux">
        <source>Start the app when you sign in to the computer</source>
        <translation>Запускать приложение при входе в систему</translation>
    </message>
    <message id="settings_auto_connect">
        <source>Auto-connect</source>
        <translation>Автоподключение</translation>
    </message>
    <message id="settings_auto_connect_subtitle">
        <source>Connect to the VPN on launch</source>
        <translation>Подключаться к VPN при запуске</translation>
    </message>
    <message id="settings_start_minimized">
        <source>Start minimized</source>
        <translation>Запуск свёрнутым</translation>
    </message>
    <message id="settings_start_minimized_subtitle">
        <source>Launch the app minimized</source>
        <translation>Запускать приложение свёрнутым</translation>
    </message>
    <message id="settings_logging_description">
        <source>When enabled, app logs are saved. Off by default.</source>
        <translation>Включение сохраняет логи приложения. По умолчанию отключено.</translation>
    </message>
    <message id="settings_logging_save">
        <source>Save logs</source>
        <translation>Включить сохранение логов</translation>
    </message>
    <message id="settings_logging_open_folder">
        <source>Open logs folder</source>
        <translation>Открыть папку с логами</translation>
    </message>
    <message id="settings_logging_open_failed">
        <source>Couldn't open the folder</source>
        <translation>Не удалось открыть папку</translation>
    </message>
    <message id="settings_logging_clear">
        <source>Clear logs</source>
        <translation>Очистить логи</translation>
    </message>
    <message id="settings_logging_cleared">
        <source>Logs cleared</source>
        <translation>Логи очищены</translation>
    </message>
    <message id="settings_logging_clear_failed">
        <source>Failed to clear logs</source>
        <translation>Ошибка очистки логов</translation>
    </message>
    <message id="settings_about_title">
        <source>About Talvik VPN</source>
        <translation>О приложении Talvik VPN</translation>
    </message>
    <message id="settings_platform">
        <source>Platform</source>
        <translation>Платформа</translation>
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
        <translation>Проверить обновления</translation>
    </message>
    <message id="settings_update_available">
        <source>Version %1 is available</source>
        <translation>Доступна версия %1</translation>
    </message>
    <message id="settings_update_hint">
        <source>Click to download the update</source>
        <translation>Нажмите чтобы скачать обновление</translation>
    </message>
    <message id="settings_update_button">
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message id="api_refresh_unreachable">
        <source>refresh: server unreachable</source>
        <translation>refresh: сервер недоступен</translation>
    </message>
    <message id="network_status_online">
        <source>The server did not respond in time. Please try again</source>
        <translation>Сервер не ответил вовремя. Попробуйте ещё раз</translation>
    </message>
    <message id="network_status_offline">
        <source>No internet. Check your network connection</source>
        <translation>Нет интернета. Проверьте подключение к сети</translation>
    </message>
    <message id="network_status_stale_tunnel">
        <source>A stuck VPN tunnel seems to be blocking the network. Disconnect VPN and try again</source>
        <translation>Похоже, завис VPN-туннель и блокирует сеть. Отключите VPN и повторите</translation>
    </message>
    <message id="network_status_api_unreachable">
        <source>Internet works, but the Talvik server is unreachable from your network. Trying backup addresses</source>
        <translation>Интернет есть, но сервер Talvik недоступен из вашей сети. Пробуем запасные адреса</translation>
    </message>
    <message id="auth_error_no_connection">
        <source>No connection to the server</source>
        <translation>Нет соединения с сервером</translation>
    </message>
    <message id="auth_error_invalid_credentials">
        <source>Incorrect email or password</source>
        <translation>Неверный email или пароль</translation>
    </message>
    <message id="auth_error_account_blocked">
        <source>Account blocked</source>
        <translation>Аккаунт заблокирован</translation>
    </message>
    <message id="auth_error_email_registered">
        <source>This email is already registered</source>
        <translation>Email уже зарегистрирован</translation>
    </message>
    <message id="auth_error_invalid_data">
        <source>Invalid data format</source>
        <translation>Неверный формат данных</translation>
    </message>
    <message id="auth_error_too_many_attempts">
        <source>Too many attempts. Try again later</source>
        <translation>Слишком много попыток. Попробуйте позже</translation>
    </message>
    <message id="auth_error_server">
        <source>Server error. Try again later</source>
        <translation>Ошибка сервера. Попробуйте позже</translation>
    </message>
    <message id="auth_error_generic">
        <source>Something went wrong. Please try again</source>
        <translation>Произошла ошибка. Попробуйте снова</translation>
    </message>
    <message id="cli_prompt_code">
        <source>Code from the email: </source>
        <translation>Код из письма: </translation>
    </message>
    <message id="cli_error_no_code">
        <source>No code was entered</source>
        <translation>Код не введён</translation>
    </message>
    <message id="cli_error_secure_store">
        <source>The secure store is unavailable</source>
        <translation>Защищённое хранилище недоступно</translation>
    </message>
    <message id="cli_error_read_file">
        <source>Cannot read %1</source>
        <translation>Не удалось прочитать %1</translation>
    </message>
    <message id="cli_error_bad_credentials">
        <source>%1 does not hold valid connection credentials</source>
        <translation>%1 не содержит корректных данных подключения</translation>
    </message>
    <message id="cli_error_no_device_key">
        <source>This computer has no device key yet. Sign in first</source>
        <translation>У этого компьютера ещё нет ключа устройства. Сначала войдите</translation>
    </message>
    <message id="cli_error_bad_private_key">
        <source>The private key must be 32 bytes in Base64 on one line</source>
        <translation>Закрытый ключ должен быть 32 байтами в Base64 в одной строке</translation>
    </message>
    <message id="cli_error_no_last_connection">
        <source>There is no earlier connection to resume</source>
        <translation>Нет прошлого подключения, которое можно возобновить</translation>
    </message>
    <message id="cli_error_client_running">
        <source>Talvik VPN is running. Change the connection or the sign-in in its window, or close it first</source>
        <translation>Talvik VPN уже запущен. Измените подключение или вход в его окне или сначала закройте его</translation>
    </message>
    <message id="cli_status_node">
        <source>Node: %1 (%2)</source>
        <translation>Узел: %1 (%2)</translation>
    </message>
    <message id="cli_status_region">
        <source>Region: %1</source>
        <translation>Регион: %1</translation>
    </message>
    <message id="cli_error_cli_running">
        <source>Another talvik-cli command is changing the connection or the sign-in. Try again when it has ended</source>
        <translation>Другая команда talvik-cli уже меняет подключение или вход. Повторите, когда она завершится</translation>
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
        <translation>Требуется обновление</translation>
    </message>
    <message id="force_update_message_before">
        <source>Version </source>
        <translation>Доступна версия </translation>
    </message>
    <message id="force_update_message_after">
        <source> is available.
This version of the app is no longer supported.
Please update to continue.</source>
        <translation>.
Эта версия приложения больше не поддерживается.
Обновите клиент для продолжения.</translation>
    </message>
    <message id="force_update_button">
        <source>Update app</source>
        <translation>Обновить приложение</translation>
    </message>
    <message id="update_progress_title">
        <source>Downloading update</source>
        <translation>Загрузка обновления</translation>
    </message>
    <message id="update_progress_connecting">
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message id="update_pill_label">
        <source>Update </source>
        <translation>Обновление </translation>
    </message>
    <message id="update_pill_action">
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message id="update_link_check">
        <source>Check for updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message id="update_link_checking">
        <source>Checking...</source>
        <translation>Проверяем...</translation>
    </message>
    <message id="update_link_available">
        <source>Update available!</source>
        <translation>Обновление доступно!</translation>
    </message>
    <message id="update_link_up_to_date">
        <source>Up to date</source>
        <translation>Версия актуальна</translation>
    </message>
    <message id="tray_status_connected">
        <source>Connected</source>
        <translation>Подключено</translation>
    </message>
    <message id="tray_status_connecting">
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message id="tray_status_not_connected">
        <source>Not connected</source>
        <translation>Не подключено</translation>
    </message>
    <message id="tray_disconnect">
        <source>Disconnect</source>
        <translation>Отключиться</translation>
    </message>
    <message id="tray_connect">
        <source>Connect to VPN</source>
        <translation>Подключиться к VPN</translation>
    </message>
    <message id="tray_show">
        <source>Open window</source>
        <translation>Открыть окно</translation>
    </message>
    <message id="tray_quit">
        <source>Quit</source>
        <translation>Выйти</translation>
    </message>
    <message id="tray_tooltip">
        <source>Talvik VPN</source>
        <translation>Talvik VPN</translation>
    </message>
    <message id="update_failed">
        <source>Update failed: %1</source>
        <translation>Ошибка обновления: %1</translation>
    </message>
    <message id="update_error_untrusted_source">
        <source>untrusted update source: %1</source>
        <translation>источник обновления не доверенный: %1</translation>
    </message>
    <message id="update_error_download">
        <source>could not download the update</source>
        <translation>не удалось загрузить обновление</translation>
    </message>
    <message id="update_error_checksum">
        <source>the downloaded file does not match the published checksum</source>
        <translation>загруженный файл не совпадает с опубликованной контрольной суммой</translation>
    </message>
    <message id="update_error_save">
        <source>could not save the update to %1</source>
        <translation>не удалось сохранить обновление в %1</translation>
    </message>
    <message id="update_error_start">
        <source>could not start the installer</source>
        <translation>не удалось запустить установщик</translation>
    </message>
    <message id="app_error_cli_running">
        <source>talvik-cli is changing the connection or the sign-in. Start Talvik VPN again when it has ended</source>
        <translation>talvik-cli меняет подключение или вход. Запустите Talvik VPN снова, когда он закончит</translation>
    </message>
    <message id="login_error_invalid_email">
        <source>Enter a valid email</source>
        <translation>Введите корректный email</translation>
    </message>
    <message id="login_error_code_length">
        <source>The code is 6 digits</source>
        <translation>Код состоит из 6 цифр</translation>
    </message>
    <message id="login_step_1_of_2">
        <source>Step 1 of 2</source>
        <translation>Шаг 1 из 2</translation>
    </message>
    <message id="login_step_2_of_2">
        <source>Step 2 of 2</source>
        <translation>Шаг 2 из 2</translation>
    </message>
    <message id="login_title_email">
        <source>Sign in to Talvik</source>
        <translation>Вход в Talvik</translation>
    </message>
    <message id="login_title_code">
        <source>Enter the code from the email</source>
        <translation>Введите код из письма</translation>
    </message>
    <message id="login_subtitle_email">
        <source>Enter your email and we'll send you a sign-in code. No password needed</source>
        <translation>Введите почту — пришлём код для входа. Пароль не нужен</translation>
    </message>
    <message id="login_subtitle_code">
        <source>We sent a 6-digit code to </source>
        <translation>Мы отправили 6-значный код на </translation>
    </message>
    <message id="login_email_hint">
        <source>Email address</source>
        <translation>Электронная почта</translation>
    </message>
    <message id="login_code_hint">
        <source>Code from the email</source>
        <translation>Код из письма</translation>
    </message>
    <message id="login_feature_no_passwords">
        <source>No passwords — just a code from your email</source>
        <translation>Без паролей — только код из письма</translation>
    </message>
    <message id="login_feature_privacy">
        <source>We don't store or share your data. Your privacy is protected</source>
        <translation>Мы не храним и не передаём данные. Конфиденциальность под защитой</translation>
    </message>
    <message id="login_get_code">
        <source>Get code</source>
        <translation>Получить код</translation>
    </message>
    <message id="login_sending_code">
        <source>Sending the code...</source>
        <translation>Отправляем код...</translation>
    </message>
    <message id="login_sign_in">
        <source>Sign in</source>
        <translation>Войти</translation>
    </message>
    <message id="login_checking_code">
        <source>Checking the code...</source>
        <translation>Проверяем код...</translation>
    </message>
    <message id="login_auto_account">
        <source>If you don't have an account yet, it will be created automatically</source>
        <translation>Если аккаунта ещё нет, он создастся автоматически</translation>
    </message>
    <message id="login_use_another_email">
        <source>Use another email</source>
        <translation>Другая почта</translation>
    </message>
    <message id="login_resend_in">
        <source>Resend in %1s</source>
        <translation>Повторить через %1 с</translation>
    </message>
    <message id="login_send_again">
        <source>Send again</source>
        <translation>Отправить ещё раз</translation>
    </message>
    <message id="login_info_title">
        <source>Your email is your account</source>
        <translation>Ваша почта — это ваш аккаунт</translation>
    </message>
    <message id="login_info_subtitle">
        <source>Signing in takes a few seconds</source>
        <translation>Вход займёт пару секунд</translation>
    </message>
    <message id="login_step2_title">
        <source>Preparing a secure connection</source>
        <translation>Подготавливаем безопасное соединение</translation>
    </message>
    <message id="login_step2_title_done">
        <source>Talvik is ready</source>
        <translation>Talvik готов к работе</translation>
    </message>
    <message id="login_step2_description">
        <source>Talvik is setting up a secure connection for your device</source>
        <translation>Talvik настраивает безопасное подключение для вашего устройства</translation>
    </message>
    <message id="login_step2_description_done">
        <source>All set! Talvik is protecting your connection.</source>
        <translation>Всё готово! Talvik защищает ваше соединение.</translation>
    </message>
    <message id="login_step2_checking_code">
        <source>Checking the code</source>
        <translation>Проверка кода</translation>
    </message>
    <message id="login_step2_setting_up">
        <source>Setting up Talvik Shield</source>
        <translation>Настройка Talvik Shield</translation>
    </message>
    <message id="login_step2_network_security">
        <source>Checking network security</source>
        <translation>Проверка безопасности сети</translation>
    </message>
    <message id="login_step2_starting">
        <source>Starting protection</source>
        <translation>Запуск защиты</translation>
    </message>
    <message id="regions_title">
        <source>Regions</source>
        <translation>Регионы</translation>
    </message>
    <message id="regions_title_favourites">
        <source>Favorites</source>
        <translation>Избранное</translation>
    </message>
    <message id="regions_section_all">
        <source>All countries</source>
        <translation>Все страны</translation>
    </message>
    <message id="regions_section_favourites">
        <source>Favorites</source>
        <translation>Избранные</translation>
    </message>
    <message id="regions_empty">
        <source>No regions found</source>
        <translation>Регионы не найдены</translation>
    </message>
    <message id="regions_empty_favourites">
        <source>No favorite regions</source>
        <translation>Нет избранных регионов</translation>
    </message>
    <message id="regions_show_all">
        <source>Show all countries (%1+)</source>
        <translation>Показать все страны (%1+)</translation>
    </message>
    <message id="regions_search_hint">
        <source>Search countries or cities</source>
        <translation>Поиск по странам или городам</translation>
    </message>
    <message id="regions_sort_by_ping">
        <source>By ping</source>
        <translation>По пингу</translation>
    </message>
    <message id="regions_sort_name_ascending">
        <source>By name (A → Z)</source>
        <translation>По названию (А → Я)</translation>
    </message>
    <message id="regions_sort_name_descending">
        <source>By name (Z → A)</source>
        <translation>По названию (Я → А)</translation>
    </message>
    <message id="regions_sort_button">
        <source>Sort: %1</source>
        <translation>Сортировка: %1</translation>
    </message>
    <message id="regions_filter_button">
        <source>Filters</source>
        <translation>Фильтры</translation>
    </message>
    <message id="regions_fast_only">
        <source>Fast only (&lt;150 ms)</source>
        <translation>Только быстрые (&lt;150 мс)</translation>
    </message>
    <message id="regions_reset_filters">
        <source>Reset filters</source>
        <translation>Сбросить фильтры</translation>
    </message>
    <message id="regions_refresh">
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message id="regions_no_connection">
        <source>No connection</source>
        <translation>Нет соединения</translation>
    </message>
    <message id="regions_retry">
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message id="regions_row_connecting">
        <source>Connecting…</source>
        <translation>Подключение…</translation>
    </message>
    <message id="regions_row_connected_in">
        <source>Connected · %1</source>
        <translation>Подключено · %1</translation>
    </message>
    <message id="regions_row_connected">
        <source>Connected</source>
        <translation>Подключено</translation>
    </message>
    <message id="regions_row_unavailable">
        <source>Region unavailable</source>
        <translation>Регион недоступен</translation>
    </message>
    <message id="regions_row_auto_server">
        <source>Auto server selection</source>
        <translation>Авто-выбор сервера</translation>
    </message>
    <message id="regions_latency_ms">
        <source>%1 ms</source>
        <translation>%1 мс</translation>
    </message>
    <message id="regions_latency_not_measured">
        <source>not measured</source>
        <translation>не измерено</translation>
    </message>
    <message id="regions_fastest_title">
        <source>Fastest region</source>
        <translation>Быстрый регион</translation>
    </message>
    <message id="regions_fastest_tag">
        <source>AUTO</source>
        <translation>АВТО</translation>
    </message>
    <message id="regions_no_servers">
        <source>No servers available in this region</source>
        <translation>В этом регионе нет доступных серверов</translation>
    </message>
    <message id="regions_favourites_failed">
        <source>Failed to update favorites</source>
        <translation>Не удалось обновить избранное</translation>
    </message>
    <message id="regions_add_favourite">
        <source>Add to favorites</source>
        <translation>Добавить в избранное</translation>
    </message>
    <message id="regions_remove_favourite">
        <source>Remove from favorites</source>
        <translation>Удалить из избранного</translation>
    </message>
    <message id="main_nav_regions">
        <source>Regions</source>
        <translation>Регионы</translation>
    </message>
    <message id="main_nav_favourites">
        <source>Favorites</source>
        <translation>Избранное</translation>
    </message>
    <message id="main_nav_settings">
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message id="title_bar_minimize">
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message id="title_bar_maximize">
        <source>Maximize</source>
        <translation>Развернуть</translation>
    </message>
    <message id="title_bar_restore">
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message id="title_bar_close">
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message id="update_pill_dismiss">
        <source>Hide the update offer</source>
        <translation>Скрыть предложение обновления</translation>
    </message>
    <message id="login_paste">
        <source>Paste from the clipboard</source>
        <translation>Вставить из буфера обмена</translation>
    </message>
    <message id="splash_loading">
        <source>Loading</source>
        <translation>Загрузка</translation>
    </message>
    <message id="secure_store_missing">
        <source>No secure store to keep the sign-in: the Secret Service is not running. Sign in to a desktop session or install the gnome-keyring package</source>
        <translation>Нет защищённого хранилища для данных входа: служба Secret Service не запущена. Войдите в сеанс рабочего стола или установите пакет gnome-keyring</translation>
    </message>
    <message id="helper_not_running">
        <source>The Talvik helper service is not running. Start it with: sudo systemctl start talvik-helper</source>
        <translation>Служба Talvik helper не запущена. Запустите её командой: sudo systemctl start talvik-helper</translation>
    </message>
    <message id="cli_help_usage">
        <source>usage</source>
        <translation>использование</translation>
    </message>
    <message id="cli_help_commands">
        <source>commands</source>
        <translation>команды</translation>
    </message>
    <message id="cli_help_options">
        <source>options</source>
        <translation>параметры</translation>
    </message>
    <message id="cli_help_option_deployment">
        <source>read the backend's addresses from FILE</source>
        <translation>взять адреса сервера из FILE</translation>
    </message>
    <message id="cli_help_option_help">
        <source>print this help, or a command's</source>
        <translation>вывести эту справку или справку команды</translation>
    </message>
    <message id="cli_help_option_version">
        <source>print the version</source>
        <translation>вывести версию</translation>
    </message>
    <message id="cli_help_exit_codes">
        <source>exit codes: 0 success, 1 failure, 2 wrong usage</source>
        <translation>коды выхода: 0 успех, 1 ошибка, 2 неверный вызов</translation>
    </message>
    <message id="cli_help_login">
        <source>sign in; the code mailed to EMAIL is read from standard input</source>
        <translation>войти; код из письма на EMAIL читается со стандартного ввода</translation>
    </message>
    <message id="cli_help_logout">
        <source>sign out</source>
        <translation>выйти из аккаунта</translation>
    </message>
    <message id="cli_help_regions">
        <source>print the service's regions, one JSON object a line</source>
        <translation>вывести регионы сервиса, по объекту JSON в строке</translation>
    </message>
    <message id="cli_help_servers">
        <source>print the service's nodes, one JSON object a line</source>
        <translation>вывести узлы сервиса, по объекту JSON в строке</translation>
    </message>
    <message id="cli_help_connect">
        <source>connect and print every change of the tunnel's state (--json: one JSON
object a line); without --until it supervises the tunnel until
interrupted (Ctrl+C disconnects)</source>
        <translation>подключиться и выводить каждое изменение состояния туннеля (--json: по
объекту JSON в строке); без --until следит за туннелем, пока его не
прервут (Ctrl+C отключает)</translation>
    </message>
    <message id="cli_help_disconnect">
        <source>take the tunnel down and remove the firewall rules</source>
        <translation>отключить туннель и удалить правила брандмауэра</translation>
    </message>
    <message id="cli_help_status">
        <source>print the tunnel's state, also of a tunnel an earlier process left up
(--json: as one JSON object)</source>
        <translation>вывести состояние туннеля, в том числе оставленного прежним процессом
(--json: одним объектом JSON)</translation>
    </message>
    <message id="cli_help_diagnose">
        <source>find out where the network breaks (the service, the internet or a
stuck tunnel) and print it as one JSON object</source>
        <translation>выяснить, где обрывается сеть (сервер, интернет или зависший туннель),
и вывести это одним объектом JSON</translation>
    </message>
    <message id="cli_help_settings">
        <source>show the tunnel settings, or change one</source>
        <translation>показать настройки туннеля или изменить одну из них</translation>
    </message>
    <message id="cli_help_config">
        <source>print the tunnel configuration built from a credentials file (the
private key read from FILE, or from standard input with -)</source>
        <translation>вывести конфигурацию туннеля, собранную из файла учётных данных
(закрытый ключ читается из FILE или, с -, со стандартного ввода)</translation>
    </message>
</context>
</TS>
