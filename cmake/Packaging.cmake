# Install rules and the Debian package (CPack, DEB generator): the client and
# talvik-cli in /usr/bin, talvik-helper in /usr/sbin with its systemd unit,
# the desktop entry, icons, AppStream metadata, man pages and bash completion.
# The client's QML modules and assets are compiled into its interface library,
# which sits with the shared core in /usr/lib/<triplet>/talvik/, so the
# package carries no QML files of its own. `scripts/package` builds it.

include(GNUInstallDirs)

set(talvik_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(talvik_packaging_out ${PROJECT_BINARY_DIR}/packaging)

# The installed programs resolve every symbol at start, so the relocation
# table can be read-only for their whole life.
foreach(program talvik talvik-cli talvik-helper talvik_core talvik_interface)
    target_link_options(${program} PRIVATE LINKER:-z,now)
endforeach()

install(TARGETS talvik talvik-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS talvik-helper RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR})

# Debian 12 keeps system units and tmpfiles under /lib and /usr/lib.
install(FILES ${talvik_packaging_dir}/talvik-helper.service DESTINATION /lib/systemd/system)
install(FILES ${talvik_packaging_dir}/talvik.tmpfiles DESTINATION lib/tmpfiles.d RENAME talvik.conf)

install(FILES ${talvik_packaging_dir}/app.talvik.Talvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${talvik_packaging_dir}/app.talvik.Talvik.metainfo.xml
    ${talvik_packaging_out}/app.talvik.Talvik.metainfo.xml @ONLY)
install(FILES ${talvik_packaging_out}/app.talvik.Talvik.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon in the hicolor sizes: packaging/icons/ holds assets/icon.png
# scaled down with ImageMagick (convert icon.png -filter Lanczos -resize NxN
# -strip); the full size is the asset itself.
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${talvik_packaging_dir}/icons/talvik-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME talvik.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps RENAME talvik.png)

install(FILES ${talvik_packaging_dir}/talvik-cli.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME talvik-cli)

# Man pages and the changelog are shipped compressed, without a time stamp
# in the gzip header so that builds repeat byte for byte.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(talvik_compressed)
foreach(entry talvik.1:man1 talvik-cli.1:man1 talvik-helper.8:man8 changelog:doc)
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 name)
    list(GET entry 1 section)
    set(output ${talvik_packaging_out}/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND ${GZIP_PROGRAM} -9 -n -c ${talvik_packaging_dir}/${name} > ${output}
        DEPENDS ${talvik_packaging_dir}/${name}
        VERBATIM)
    list(APPEND talvik_compressed ${output})
    if(section STREQUAL "doc")
        install(FILES ${output} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/talvik)
    else()
        install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/${section})
    endif()
endforeach()
add_custom_target(talvik_packaging_files ALL DEPENDS ${talvik_compressed})
install(FILES ${talvik_packaging_dir}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/talvik)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvik)
set(CPACK_PACKAGE_VENDOR Talvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Talvik <support@talvik.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VPN client with a tunnel and firewall helper service")
set(CPACK_PACKAGE_DESCRIPTION "Talvik VPN signs in with a one-time code sent by e-mail and connects the
computer to a region or a node of the service through an obfuscated
WireGuard tunnel, with a kill switch and DNS leak protection.

The package holds the desktop client (talvik), its command line
(talvik-cli) and the talvik-helper system service that runs the tunnel and
the firewall rules for the members of the talvik group.")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${TALVIK_WEBSITE_DOMAIN}/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Libraries the binaries link (Qt, QCoro, QtKeychain, OpenSSL) are computed
# by dpkg-shlibdeps; what is loaded or run at run time is declared: the QML
# modules the screens import, the tunnel and firewall tools the helper runs,
# addgroup for the maintainer scripts and a Secret Service for the keys
# (Debian 12 has no virtual package for it: the two that provide one).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-window, qml6-module-qtquick-layouts, qml6-module-qtquick-shapes, qml6-module-qt-labs-lottieqt, wireguard-go, wireguard-tools, iproute2, nftables, adduser, gnome-keyring | keepassxc")
# pkexec runs the self-update's apt-get; other display servers than X11.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${talvik_packaging_dir}/debian/postinst
    ${talvik_packaging_dir}/debian/prerm
    ${talvik_packaging_dir}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)
