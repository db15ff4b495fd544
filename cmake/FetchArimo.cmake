# Fetches the Arimo typeface (four weights) from its npm registry package at configure time.
# Nothing else is ever downloaded; without npm or the registry the configure step stops here.
set(QX_ARIMO_PACKAGE "@expo-google-fonts/arimo" CACHE STRING "npm package holding the Arimo TTF files")
set(QX_ARIMO_VERSION "0.4.3" CACHE STRING "pinned version of the Arimo npm package")

set(_qx_font_dir "${CMAKE_BINARY_DIR}/fonts")
set(QX_ARIMO_FILES
    "${_qx_font_dir}/package/400Regular/Arimo_400Regular.ttf"
    "${_qx_font_dir}/package/500Medium/Arimo_500Medium.ttf"
    "${_qx_font_dir}/package/600SemiBold/Arimo_600SemiBold.ttf"
    "${_qx_font_dir}/package/700Bold/Arimo_700Bold.ttf")

set(_qx_have_all TRUE)
foreach(_f IN LISTS QX_ARIMO_FILES)
    if(NOT EXISTS "${_f}")
        set(_qx_have_all FALSE)
    endif()
endforeach()

if(NOT _qx_have_all)
    find_program(QX_NPM npm)
    if(NOT QX_NPM)
        message(FATAL_ERROR "The Arimo fonts come from the npm package ${QX_ARIMO_PACKAGE}@${QX_ARIMO_VERSION}, "
                            "but npm was not found. Install npm (see the README) and configure again.")
    endif()
    file(MAKE_DIRECTORY "${_qx_font_dir}")
    execute_process(
        COMMAND "${QX_NPM}" pack "${QX_ARIMO_PACKAGE}@${QX_ARIMO_VERSION}" --silent
        WORKING_DIRECTORY "${_qx_font_dir}"
        RESULT_VARIABLE _qx_npm_result
        OUTPUT_VARIABLE _qx_npm_out
        ERROR_VARIABLE _qx_npm_err
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT _qx_npm_result EQUAL 0)
        message(FATAL_ERROR "Could not fetch ${QX_ARIMO_PACKAGE}@${QX_ARIMO_VERSION} from the npm registry "
                            "(npm pack exited with ${_qx_npm_result}): ${_qx_npm_err}")
    endif()
    file(GLOB _qx_tarball "${_qx_font_dir}/*.tgz")
    list(GET _qx_tarball 0 _qx_tarball)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xzf "${_qx_tarball}"
                    WORKING_DIRECTORY "${_qx_font_dir}" RESULT_VARIABLE _qx_tar_result)
    foreach(_f IN LISTS QX_ARIMO_FILES)
        if(NOT EXISTS "${_f}")
            message(FATAL_ERROR "The npm package ${QX_ARIMO_PACKAGE}@${QX_ARIMO_VERSION} did not contain ${_f}")
        endif()
    endforeach()
endif()
