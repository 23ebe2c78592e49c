# The folders under src/ are layers. Each entry names a folder and the folders
# below it that its files may include; its library links exactly those.
# Lowest first:
#   foundation  errors and the guard, code page, files, strings, ini, settings, RAM image
#   speech      speech engines and operations, audio, sound cues, the voice dialog
#   input       braille table and chords, key echo, key codes and key state
#   runtime     screen, PRINT, INPUT and its dialog, the run cycle and the game
#   basic       users' own BASIC programs: lexer, program store, compiler, executor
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
