#pragma once
// The interface texts by name: each is its index within every language block
// of the string table (foundation/string_table.cpp), looked up with Str().
// A new text goes at the end of each of the three blocks, its name here.

// The program and its main window.
constexpr int kStrLanguageName = 0;
constexpr int kStrProgramTitle = 1;
constexpr int kStrProgramMenu = 2;
constexpr int kStrStartItem = 3;
constexpr int kStrSettingsMenu = 4;
constexpr int kStrEnvironmentItem = 5;
constexpr int kStrSoundsItem = 20;
constexpr int kStrScreen = 26; // the main window's screen and the review's caption
constexpr int kStrDesktopVoiceItem = 27;
constexpr int kStrExitItem = 33;
constexpr int kStrHelpMenu = 34;
constexpr int kStrAboutItem = 35;
constexpr int kStrVoiceItem = 38;
constexpr int kStrBrailleKeyboardItem = 46;
// The key echo file's name without ".eky".
constexpr int kStrKeyEchoFile = 24;
// The question when an orderly end cannot save ram.dat, and its two buttons.
constexpr int kStrQuitWithoutSavingQuestion = 47;
constexpr int kStrQuitWithoutSaving = 48;
constexpr int kStrStayInProgram = 49;

// Buttons shared by the dialogs.
constexpr int kStrOk = 7;
constexpr int kStrCancel = 8;
constexpr int kStrClose = 17;

// The environment dialog.
constexpr int kStrAppliesAfterRestart = 6;
constexpr int kStrLanguageGroup = 9;
constexpr int kStrEnvironmentCaption = 10;

// The voice dialog and the Voice menu.
constexpr int kStrVoiceCaption = 11;
constexpr int kStrVoiceList = 12;
constexpr int kStrPitch = 13;
constexpr int kStrSpeed = 14;
constexpr int kStrVolume = 15;
constexpr int kStrSelectVoice = 16;
constexpr int kStrVoiceOff = 18;
constexpr int kStrVoiceSelected = 19;
constexpr int kStrMissingVoice = 43; // followed by the stored voice's name
constexpr int kStrNoVoicesAvailable = 83;

// The sounds dialog.
constexpr int kStrSoundsCaption = 21;
constexpr int kStrAllowVoice = 22;
constexpr int kStrSoundVolume = 28;
constexpr int kStrVeltraSounds = 39;
constexpr int kStrCannotAllowVoice = 40;
// Followed by the missing sound bank's name.
constexpr int kStrFileNotFound = 42;

// The About box.
constexpr int kStrAboutCaption = 36;
constexpr int kStrVersion = 37;

// INPUT, its dialog, and the screen review.
constexpr int kStrEnterData = 23; // the input dialog's caption and INPUT's prompt
constexpr int kStrReady = 25;
constexpr int kStrEmptyLine = 29;
constexpr int kStrEndOfScreen = 30;
constexpr int kStrLine = 31;
constexpr int kStrColumn = 32;
constexpr int kStrRetype = 44;
constexpr int kStrEndProgram = 45;

// BASIC.
constexpr int kStrBasicInLine = 50; // "%1 in %2": an error's name and its line
constexpr int kStrBasicBreak = 51;
constexpr int kStrBasicFirstError = 52; // the names of BasicErrorCode, in its order
// The BASIC mode.
constexpr int kStrBasicMenuItem = 69;
constexpr int kStrBasicLineReplaced = 70;
constexpr int kStrBasicLineDeleted = 71;
constexpr int kStrBasicNoSuchLine = 72;
constexpr int kStrBasicBadFileName = 73;
constexpr int kStrBasicSaved = 74;
constexpr int kStrBasicLoaded = 75;
constexpr int kStrBasicNoPrograms = 76;
constexpr int kStrBasicLinesDeleted = 77;
constexpr int kStrBasicRecoveryOffer = 78; // "%1": the LOAD command that brings it back

// Settings > Screen reader and its choices.
constexpr int kStrScreenReaderMenu = 79;
constexpr int kStrScreenReaderAutomatic = 80;
constexpr int kStrScreenReaderAlways = 81;
constexpr int kStrScreenReaderNever = 82;

// Start-up.
constexpr int kStrNoSoundDevice = 84;
