# Speaks one line of a course file into a wave file.
#   cmake -DLINES=<file> -DLINE=<n> -DVOICE=<espeak voice> -DOUT=<wav>
#         -DESPEAK=<espeak-ng> -DSOX=<sox> -P make_wave.cmake
# Each group of letters is spelt letter by letter ("f f f, j j j, ...").
# A failure only warns: the program plays its default sound for a missing file.

file(READ "${LINES}" text)
string(APPEND text "\n")
set(line "")
foreach(i RANGE 1 ${LINE})
  string(FIND "${text}" "\n" end)
  if(end EQUAL -1)
    set(line "")
    break()
  endif()
  string(SUBSTRING "${text}" 0 ${end} line)
  math(EXPR next "${end} + 1")
  string(SUBSTRING "${text}" ${next} -1 text)
endforeach()
string(REPLACE "\r" "" line "${line}")
string(STRIP "${line}" line)

file(REMOVE "${OUT}")
if(line STREQUAL "")
  message(WARNING "${LINES}: line ${LINE} is empty, ${OUT} not made")
  return()
endif()

string(REPLACE "&" "&amp;" line "${line}")
string(REPLACE "<" "&lt;" line "${line}")
string(REPLACE ">" "&gt;" line "${line}")
set(open "<say-as interpret-as=\"characters\">")
string(REGEX REPLACE " +" "</say-as>, ${open}" line "${line}")
set(ssml "<speak>${open}${line}</say-as></speak>")

set(raw "${OUT}.espeak.wav")
execute_process(COMMAND "${ESPEAK}" -v "${VOICE}" -m -s 120 -g 8 -w "${raw}" "${ssml}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE "${raw}")
  message(WARNING "espeak-ng failed for ${OUT}: ${err}")
  return()
endif()

# 16-bit mono PCM, the output's own format; a little silence before and after.
set(tmp "${OUT}.part.wav")
execute_process(COMMAND "${SOX}" "${raw}" -r 22050 -c 1 -b 16 "${tmp}" norm -3 pad 0.05 0.2
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(REMOVE "${raw}")
if(NOT rc EQUAL 0)
  file(REMOVE "${tmp}")
  message(WARNING "sox failed for ${OUT}: ${err}")
  return()
endif()
file(RENAME "${tmp}" "${OUT}")
