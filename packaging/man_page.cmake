# Makes the man page of pikorem-cli from what `pikorem-cli --help` prints, so
# that both say the same:
#   cmake -DRUNNER=bin/pikorem-cli -DVERSION=1.0 -DOUTPUT=pikorem-cli.1 -P man_page.cmake
# The help text is bilingual (Japanese and English), and so is the page. Its
# first block (the usage lines) becomes SYNOPSIS, the text up to the first
# heading DESCRIPTION, and each line "見出し / Heading:" a section of its own;
# lines keep their layout (no filling).
foreach(var RUNNER VERSION OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "man_page.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${RUNNER}" --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR text STREQUAL "")
  message(FATAL_ERROR "man_page.cmake: ${RUNNER} --help failed (${status})")
endif()

# roff: a backslash is written \e, an option's dash \-, and a line that starts
# with a dot or an apostrophe would be a request.
string(REPLACE "\\" "\\e" text "${text}")
string(REPLACE "-" "\\-" text "${text}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")

string(FIND "${text}" "\n\n" usage_end)
if(usage_end LESS 0)
  message(FATAL_ERROR "man_page.cmake: no usage lines in the help text")
endif()
string(SUBSTRING "${text}" 0 ${usage_end} synopsis)
math(EXPR rest_begin "${usage_end} + 2")
string(SUBSTRING "${text}" ${rest_begin} -1 rest)
# Headings: a line that does not start with a blank and ends with a colon.
string(REGEX REPLACE "(^|\n)([^ \n][^\n]*):\n" "\\1.SH \"\\2\"\n.nf\n" rest "${rest}")
# Section text without the indent that sets it off in --help.
string(REGEX REPLACE "\n  " "\n" rest "${rest}")
# No blank line right before a heading.
string(REGEX REPLACE "\n+\\.SH " "\n.SH " rest "${rest}")

set(page ".\\\" Made from `pikorem-cli --help` (packaging/man_page.cmake).
.TH PIKOREM\\-CLI 1 \"\" \"Pikorem ${VERSION}\" \"User Commands\"
.SH NAME
pikorem\\-cli \\- ピコレムのバックアップをウィンドウなしで実行する / run a Pikorem backup without a window
.SH SYNOPSIS
.nf
${synopsis}
.fi
.SH DESCRIPTION
.nf
${rest}.fi
")
file(WRITE "${OUTPUT}" "${page}")
