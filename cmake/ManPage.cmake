# Makes the game's man page from its --help text:
#   cmake -DGAME=path/to/spinrush -DOUT=spinrush.6 -P ManPage.cmake
execute_process(COMMAND "${GAME}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GAME} --help failed")
endif()
string(TIMESTAMP today "%Y-%m-%d" UTC)
# roff reads a leading dot or quote as a request, and backslashes as escapes.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "\n[ ]*([.'])" "\n\\\\&\\1" help "${help}")
string(REGEX REPLACE "^Spin Rush: [^\n]*\n" "" help "${help}")
string(REGEX REPLACE "Usage: [^\n]*\n" "" help "${help}")
file(WRITE "${OUT}" ".TH SPINRUSH 6 \"${today}\" \"Spin Rush\" \"Games\"
.SH NAME
spinrush \\- a spinning-top racing game
.SH SYNOPSIS
.B spinrush
[\\fIOPTIONS\\fR]
.SH DESCRIPTION
A spinning top runs down a straight track. Steer it with the mouse (hold the
left button on the lower screen and drag), a finger, the arrow keys or A and
D, or a gamepad's left stick; Esc pauses, F11 toggles full screen. Saved
progress lives in \\fI$XDG_DATA_HOME/spinrush\\fR unless \\fB\\-\\-data\\-dir\\fR names
another folder.
.SH OPTIONS
.nf
${help}.fi
.SH EXIT STATUS
.TP
.B 0
The game ended normally (or the screen tour found no layout fault).
.TP
.B 1
The screen tour (\\fB\\-\\-tour\\fR) found layout faults.
.TP
.B 2
A bad command line, or no levels to play.
.TP
.B 3
No display to open a window on.
.TP
.B 4
The graphics driver has no OpenGL 3.3.
.TP
.B 5
The renderer could not start.
.TP
.B 6
The screenshot could not be written.
.TP
.B 7
Another copy of the game is using the data folder.
.TP
.B 8
A replayed run (\\fB\\-\\-replay\\fR with \\fB\\-\\-headless\\fR) did not end as recorded; the message names the first differing frame.
.TP
.B 9
A run file cannot be played: damaged, cut short, of another format, recorded by another version or for a changed level.
")
