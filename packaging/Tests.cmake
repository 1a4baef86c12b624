# Cheap checks of what gets installed: the metadata and the desktop entry
# validate, the CLI's manual page keeps up with its --help, and the package
# holds what a desktop installation needs.
add_test(NAME metainfo_validates
         COMMAND appstreamcli validate --no-net ${CMAKE_CURRENT_BINARY_DIR}/${ORBITULA_APP_ID}.metainfo.xml)
# desktop-file-validate fails only on errors; its warnings and hints count here too.
add_test(NAME desktop_entry_validates
         COMMAND sh -c "out=$(desktop-file-validate \"$1\" 2>&1); echo \"$out\"; [ -z \"$out\" ]"
                 sh ${CMAKE_CURRENT_SOURCE_DIR}/${ORBITULA_APP_ID}.desktop)
add_test(NAME manual_page_matches_help
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/manual-options.sh $<TARGET_FILE:orbitula-cli>
                 ${CMAKE_CURRENT_BINARY_DIR}/man/orbitula-cli.1)
add_test(NAME package_contents
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/package-contents.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(package_contents PROPERTIES TIMEOUT 300)
