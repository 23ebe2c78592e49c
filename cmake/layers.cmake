# The folders under src/ are layers. Each entry names a folder and the folders
# below it that its files may include; its library links exactly those.
# Lowest first:
#   foundation  errors and the guard, code page, files, strings, ini, settings, RAM image
#   speech      speech operations, sound cues, voice selection and the voice dialog,
#               on its parts audio/ and engines/
#   input       braille table and chords, key echo, key codes and key state
#   runtime     screen, PRINT, INPUT and its dialog, the run cycle and the game
#   basic       users' own BASIC programs: the interpreter and the terminal, on its
#               parts program/ (lines, tokens, numbers, errors) and compiled/
#               (plain C++; foundation only for the texts and the code page)
#   windows     screen review, sounds, environment and About dialogs
#   braille_display  the screen on a braille display through BrlAPI
#   shell       main window, window creation, start-up and shut-down, entry
set(VELTRA_LAYERS foundation speech input runtime basic windows braille_display shell)
set(VELTRA_USES_foundation "")
set(VELTRA_USES_speech foundation)
set(VELTRA_USES_input foundation speech)
set(VELTRA_USES_runtime foundation speech input)
set(VELTRA_USES_basic foundation)
set(VELTRA_USES_windows foundation speech input runtime basic)
set(VELTRA_USES_braille_display foundation speech input runtime)
set(VELTRA_USES_shell foundation speech input runtime basic windows braille_display)
# The tests' shared fakes stand just above speech.
set(VELTRA_USES_testsupport foundation speech)

# Parts: subfolders of a layer, lowest first. A part's files may include their
# own part, the parts named for it and the folders its layer may use; the
# layer's own top folder may include every part; other layers see the layer
# as a whole. A subfolder not named here is refused.
#   speech/audio    the mixer, the SDL device, the sound bank and wave lists,
#                   the speech transcript
#   speech/engines  the engine interfaces, espeak-ng, the desktop voice (the
#                   stream voice over speech-dispatcher), posting to the GUI thread
set(VELTRA_PARTS_speech audio engines)
set(VELTRA_USES_speech/audio "")
set(VELTRA_USES_speech/engines speech/audio)
#   basic/program   numbered lines and their tokens, numbers, texts, errors and
#                   the console seam
#   basic/compiled  the compiler, statement and expression nodes, the machine
set(VELTRA_PARTS_basic program compiled)
set(VELTRA_USES_basic/program "")
set(VELTRA_USES_basic/compiled basic/program)
