; The Windows installer of Zendrel, built by scripts/package-windows with makensis:
;   makensis -DVERSION=1.0 -DSTAGE=<folder> -DOUTFILE=<setup.exe> -DCOPYRIGHT=<line> \
;            windows-installer.nsi
; STAGE holds zendrel.exe, zendrel-calc.exe, README.txt, LICENSE.txt and zendrel.ico.
;
; A 64-bit installer for all users, in Simplified Chinese or English after the system's language
; (English where it is neither): welcome, licence, folder, progress, and a finish page that
; offers to start Zendrel. The programs, the README and the licence go to one folder, a
; Start-menu shortcut starts the calculator, and Add/Remove Programs lists Zendrel with its
; icon, version and size.
;
; One install at a time: the folder of the last install is remembered and proposed, and
; installing again, into the same folder or another, first removes the earlier install (its
; files, its shortcut, its entry and the folders it created), so that one copy, one shortcut and
; one entry remain. While Zendrel is running, neither the installer nor the uninstaller changes
; anything: they say so and wait for the user to close it (Retry) or stop (Cancel; silently:
; stop with status 2). The uninstaller removes every file it installed, the shortcut, the entry
; and the folders the install created, once they are empty.

Unicode true
; A 32-bit installer would write the 32-bit views of the folders and the registry.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all

!ifndef VERSION | STAGE | OUTFILE | COPYRIGHT
  !error "VERSION, STAGE, OUTFILE and COPYRIGHT must be defined"
!endif

!include MUI2.nsh
!include LogicLib.nsh

!define PRODUCT "Zendrel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zendrel"
; The top-level window class of zendrel.exe.
!define WINDOW_CLASS "ZendrelWindow"
; Exit status of an installer or uninstaller stopped before it changed anything.
!define STOPPED 2

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; The folder of the last install, proposed on the folder page (and used by /S without /D=).
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${STAGE}\zendrel.ico"
!define MUI_UNICON "${STAGE}\zendrel.ico"
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\zendrel.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for systems in neither language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString RunningInstall ${LANG_ENGLISH} "Zendrel is running. Close Zendrel, then choose Retry to install, or Cancel to stop without changing anything."
LangString RunningInstall ${LANG_SIMPCHINESE} "Zendrel 正在运行。请关闭 Zendrel，然后点“重试”继续安装，或点“取消”退出，不做任何改动。"
LangString RunningUninstall ${LANG_ENGLISH} "Zendrel is running. Close Zendrel, then choose Retry to uninstall, or Cancel to stop without removing anything."
LangString RunningUninstall ${LANG_SIMPCHINESE} "Zendrel 正在运行。请关闭 Zendrel，然后点“重试”继续卸载，或点“取消”退出，不删除任何文件。"
LangString EarlierFailed ${LANG_ENGLISH} "The earlier installation in $Earlier could not be removed."
LangString EarlierFailed ${LANG_SIMPCHINESE} "无法删除 $Earlier 中先前安装的 Zendrel。"

; The installed files, besides the uninstaller: each action below runs for every one.
!macro ForEachInstalledFile ACTION
  !insertmacro ${ACTION} "zendrel.exe"
  !insertmacro ${ACTION} "zendrel-calc.exe"
  !insertmacro ${ACTION} "README.txt"
  !insertmacro ${ACTION} "LICENSE.txt"
!macroend

!macro InstallFile NAME
  File "${STAGE}\${NAME}"
!macroend

!macro RemoveFile NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; Adds the file's size to Size.
!macro AddFileSize NAME
  FileOpen $Handle "$INSTDIR\${NAME}" r
  FileSeek $Handle 0 END $Index
  FileClose $Handle
  IntOp $Size $Size + $Index
!macroend

; The arguments and answers of the functions below.
Var Folder     ; a folder to look at
Var TopFolder  ; the topmost folder an install created, or ""
Var Answer
Var Handle
Var Path
Var Index
Var Earlier     ; the folder of the earlier install, or ""
Var EarlierTop  ; the topmost folder the earlier install created, or ""
Var Size        ; bytes

; Sets Path to the parent of Path (everything before its last backslash); leaves a drive root
; ("C:\" or shorter) as it is.
!macro ToParentFolder
  StrLen $Index $Path
  ${Do}
    IntOp $Index $Index - 1
    ${If} $Index <= 2
      ${Break}
    ${EndIf}
    StrCpy $Answer $Path 1 $Index
  ${LoopUntil} $Answer == "\"
  ${If} $Index > 2
    StrCpy $Path $Path $Index
  ${EndIf}
!macroend

; The uninstaller started from its folder runs as a copy of itself in %TEMP% (~nsu*.tmp), which
; cannot delete itself: a hidden command interpreter removes that folder once this process has
; ended and released it (retrying about once a second, for at most half a minute).
Var TempCopyRemoval
!macro RemoveTempCopyAfterExit
  ${If} $TempCopyRemoval != "scheduled"
    StrLen $Index "$TEMP\~nsu"
    StrCpy $Answer $EXEDIR $Index
    ${If} $Answer == "$TEMP\~nsu"
      StrCpy $TempCopyRemoval "scheduled"
      ExecShell "" "$SYSDIR\cmd.exe" '/d /c for /l %i in (1,1,30) do @if exist "$EXEDIR" (ping -n 2 127.0.0.1 >nul & rd /s /q "$EXEDIR" 2>nul )' SW_HIDE
    ${EndIf}
  ${EndIf}
!macroend

; Functions that the installer and the uninstaller both need, defined once for each (the
; uninstaller's carry the "un." prefix).
!macro SharedFunctions PREFIX
  ; Answer 1 when Zendrel is running: a window of it is open, or a program in Folder cannot be
  ; opened for writing because it runs; else 0.
  Function ${PREFIX}ZendrelRunning
    FindWindow $Handle "${WINDOW_CLASS}"
    StrCpy $Answer 0
    ${If} $Handle <> 0
      StrCpy $Answer 1
    ${EndIf}
    ${ForEach} $Index 0 1 + 1
      ${If} $Index == 0
        StrCpy $Path "$Folder\zendrel.exe"
      ${Else}
        StrCpy $Path "$Folder\zendrel-calc.exe"
      ${EndIf}
      ${If} ${FileExists} $Path
        ClearErrors
        FileOpen $Handle $Path a
        ${If} ${Errors}
          StrCpy $Answer 1
        ${Else}
          FileClose $Handle
        ${EndIf}
      ${EndIf}
    ${Next}
  FunctionEnd

  ; Ends the run with status STOPPED, before anything has changed.
  Function ${PREFIX}StopUnchanged
    !if "${PREFIX}" == "un."
      !insertmacro RemoveTempCopyAfterExit
    !endif
    SetErrorLevel ${STOPPED}
    Quit
  FunctionEnd

  ; Removes Folder and its parents up to TopFolder, each only when empty: the folders that an
  ; install created. Nothing above Folder when TopFolder is "".
  Function ${PREFIX}RemoveCreatedFolders
    StrCpy $Path $Folder
    ${Do}
      ClearErrors
      RMDir $Path
      ${If} ${Errors}
      ${OrIf} $Path == $TopFolder
      ${OrIf} $TopFolder == ""
        ${Break}
      ${EndIf}
      StrCpy $Folder $Path
      !insertmacro ToParentFolder
      ${If} $Path == $Folder
        ${Break}
      ${EndIf}
    ${Loop}
  FunctionEnd
!macroend
!insertmacro SharedFunctions ""
!insertmacro SharedFunctions "un."

; Waits while Zendrel runs from FOLDER or anywhere: Retry looks again, Cancel (and a silent
; run) stops with status STOPPED before anything has changed.
!macro WaitWhileRunning PREFIX FOLDER MESSAGE
  ${Do}
    StrCpy $Folder "${FOLDER}"
    Call ${PREFIX}ZendrelRunning
    ${If} $Answer == 0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${MESSAGE}" /SD IDCANCEL IDRETRY +2
    Call ${PREFIX}StopUnchanged
  ${Loop}
!macroend

Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onUninstSuccess
  !insertmacro RemoveTempCopyAfterExit
FunctionEnd

Function un.onGUIEnd
  !insertmacro RemoveTempCopyAfterExit
FunctionEnd

; TopFolder: the topmost folder of $INSTDIR that does not exist yet, or "" when $INSTDIR
; exists: what the install creates, and what its uninstaller may remove once empty.
Function FindFirstMissingFolder
  StrCpy $TopFolder ""
  StrCpy $Path $INSTDIR
  ${DoUntil} ${FileExists} "$Path\*.*"
    StrCpy $TopFolder $Path
    StrCpy $Folder $Path
    !insertmacro ToParentFolder
    ${If} $Path == $Folder
      ${Break}
    ${EndIf}
  ${Loop}
FunctionEnd

Section "Zendrel"
  ; The earlier install, if any: where it is and which folders it created.
  ReadRegStr $Earlier HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $EarlierTop HKLM "${UNINSTALL_KEY}" "CreatedFolder"
  !insertmacro WaitWhileRunning "" "$INSTDIR" "$(RunningInstall)"
  ${If} $Earlier != ""
    !insertmacro WaitWhileRunning "" "$Earlier" "$(RunningInstall)"
  ${EndIf}

  ; Remove the earlier install with its own uninstaller, run in place (_?=) so that it
  ; returns when done; then the uninstaller itself and the folders that install created.
  ${If} $Earlier != ""
  ${AndIf} ${FileExists} "$Earlier\uninstall.exe"
    ClearErrors
    ExecWait '"$Earlier\uninstall.exe" /S _?=$Earlier' $Answer
    ${If} ${Errors}
    ${OrIf} $Answer <> 0
      MessageBox MB_OK|MB_ICONSTOP "$(EarlierFailed)" /SD IDOK
      Call StopUnchanged
    ${EndIf}
    Delete "$Earlier\uninstall.exe"
    StrCpy $Folder $Earlier
    StrCpy $TopFolder $EarlierTop
    Call RemoveCreatedFolders
  ${EndIf}

  Call FindFirstMissingFolder
  SetOutPath "$INSTDIR"
  !insertmacro ForEachInstalledFile InstallFile
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\zendrel.exe" "" "$INSTDIR\zendrel.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zendrel.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Zendrel developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "CreatedFolder" "$TopFolder"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; Everything installed, the uninstaller included, in kilobytes rounded up.
  StrCpy $Size 0
  !insertmacro ForEachInstalledFile AddFileSize
  !insertmacro AddFileSize "uninstall.exe"
  IntOp $Size $Size + 1023
  IntOp $Size $Size / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $Size
SectionEnd

Section "Uninstall"
  !insertmacro WaitWhileRunning "un." "$INSTDIR" "$(RunningUninstall)"
  ReadRegStr $TopFolder HKLM "${UNINSTALL_KEY}" "CreatedFolder"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !insertmacro ForEachInstalledFile RemoveFile
  Delete "$INSTDIR\uninstall.exe"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The working folder must not be the one removed.
  SetOutPath "$TEMP"
  StrCpy $Folder $INSTDIR
  Call un.RemoveCreatedFolders
SectionEnd
