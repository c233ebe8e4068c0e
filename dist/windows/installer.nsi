; The Windows installer: a per-user installation that needs no administrator, with a Start-menu
; entry, an optional start with Windows and an uninstaller that removes what it installed.
; Built by tools/windows/package.sh, which defines VERSION, OUTFILE, ICON, LICENSE and FILES /
; UNFILES (what to install from the copied folder, and what to remove again).
;
; Silent use: setup.exe /S [/AUTOSTART] [/D=folder]; uninstall.exe /S.

; The program is 64-bit, and so is its installer (which Wine without its 32-bit half can run).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vesperon"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "Vesperon"
OutFile "${OUTFILE}"
; The user's own program folder: nothing here needs elevation.
InstallDir "$LOCALAPPDATA\Programs\Vesperon"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Vesperon ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Vesperon"
VIAddVersionKey /LANG=0 "FileDescription" "Vesperon ${VERSION} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "GNU General Public License, version 3 or later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vesperon.exe"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Greek"

LangString AutostartName ${LANG_ENGLISH} "Start with Windows"
LangString AutostartName ${LANG_GERMAN} "Mit Windows starten"
LangString AutostartName ${LANG_FRENCH} "Démarrer avec Windows"
LangString AutostartName ${LANG_GREEK} "Εκκίνηση μαζί με τα Windows"

Section "Vesperon" SectionProgram
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Vesperon.lnk" "$INSTDIR\vesperon.exe" "" "$INSTDIR\vesperon.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vesperon"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Vesperon"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vesperon.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Off unless chosen; a silent installation chooses it with /AUTOSTART. It starts in the tray.
Section /o "$(AutostartName)" SectionAutostart
  WriteRegStr HKCU "${RUN_KEY}" "Vesperon" '"$INSTDIR\vesperon.exe" --hidden'
SectionEnd

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AUTOSTART" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SectionAutostart} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  DeleteRegValue HKCU "${RUN_KEY}" "Vesperon"
  Delete "$SMPROGRAMS\Vesperon.lnk"
  ; Only what was installed: the folder may have been chosen with other files in it.
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The program's own settings of this user (its screenshots are the user's pictures and stay).
  Delete "$APPDATA\Vesperon\Vesperon.ini"
  RMDir "$APPDATA\Vesperon"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
