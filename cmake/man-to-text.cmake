# Renders one manual page as plain text with CR LF line ends, for the
# Windows package: cmake -DGROFF=... -DPAGE=in.1 -DOUT=out.txt -P man-to-text.cmake
execute_process(COMMAND ${GROFF} -man -rHY=0 -Tutf8 -P-c -P-b -P-o -P-u
                INPUT_FILE ${PAGE} OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff could not render ${PAGE}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
