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
    <message id="vpn_error_connection_lost">
        <source>Connection lost. VPN disconnected.</source>
        <translation>Соединение потеряно. VPN отключён.</translation>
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
    <message id="cli_error_no_last_connection">
        <source>There is no earlier connection to resume</source>
        <translation>Нет прошлого подключения, которое можно возобновить</translation>
    </message>
    <message id="cli_error_client_running">
        <source>Talvik VPN is running. Change the connection or the sign-in in its window, or close it first</source>
        <translation>Talvik VPN уже запущен. Измените подключение или вход в его окне или сначала закройте его</translation>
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
</context>
</TS>
