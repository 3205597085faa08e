; The Windows installer, Marwick3D-Setup.exe, made by makensis in the Windows build
; (cmake/WindowsInstaller.cmake). It puts the .scr where Windows' screensaver settings look,
; makes it the current screensaver, and registers an uninstaller in Apps & features that
; takes all of that away again and gives back the screensaver chosen before.
;
; makensis -DSCR=marwick3d.scr -DICON=icon.ico -DVERSION=1.2.3 -DOUTFILE=Setup.exe [-DLICENCE=LICENSE] [-DNOTICES=THIRD-PARTY-NOTICES.txt]
; Silent: Marwick3D-Setup.exe /S (and Uninstall.exe /S).

Unicode true
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Marwick 3D Garden Clock"
!define PUBLISHER "Orvex Studio"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Marwick3D"
!define SETTINGS_KEY "Software\Orvex Studio\Marwick 3D Screensaver"
!define DESKTOP_KEY "Control Panel\Desktop"
!define LICENCE_LINE "Copyright (c) 2024-2026 The Marwick 3D developers. MIT licence."

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Marwick 3D"
; The screensaver folder is the system's: only an administrator may write there.
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${LICENCE_LINE}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Open the screensaver settings"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenScreensaverSettings
!ifdef LICENCE
  !insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!endif
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var ScreensaverDir

; The folder Windows' own (64-bit, on 64-bit Windows) screensaver settings list: this 32-bit
; saver belongs in SysWOW64 there, in System32 on 32-bit Windows.
!macro FindScreensaverDir
  ${If} ${RunningX64}
    StrCpy $ScreensaverDir "$WINDIR\SysWOW64"
  ${Else}
    StrCpy $ScreensaverDir "$SYSDIR"
  ${EndIf}
!macroend

Function OpenScreensaverSettings
  ; desk.cpl's InstallScreenSaver opens the settings with this saver chosen.
  GetFullPathName /SHORT $0 "$ScreensaverDir\marwick3d.scr"
  Exec 'rundll32.exe desk.cpl,InstallScreenSaver $0'
FunctionEnd

Section "Install"
  !insertmacro FindScreensaverDir
  SetOutPath "$ScreensaverDir"
  File "/oname=marwick3d.scr" "${SCR}"
  SetOutPath "$INSTDIR"
!ifdef LICENCE
  File "/oname=LICENSE.txt" "${LICENCE}"
!endif
!ifdef NOTICES
  File "/oname=THIRD-PARTY-NOTICES.txt" "${NOTICES}"
!endif
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The screensaver chosen before, kept for the uninstaller (not overwritten by a second run
  ; over ours, which would make ours the one to restore).
  GetFullPathName /SHORT $0 "$ScreensaverDir\marwick3d.scr"
  ReadRegStr $1 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ReadRegStr $2 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
  ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver"
  ${If} $1 != $0
  ${OrIf} $3 == ""
    ${If} $1 == $0
      StrCpy $1 ""
    ${EndIf}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver" "$1"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "PreviousScreenSaveActive" "$2"
  ${EndIf}
  ; Windows keeps the saver's short (8.3) path.
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$0"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$ScreensaverDir\marwick3d.scr,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "ScreensaverFile" "$ScreensaverDir\marwick3d.scr"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; Apps & features shows the size in KB.
  ${GetSize} "$ScreensaverDir" "/M=marwick3d.scr /S=0K /G=0" $4 $5 $6
  ${GetSize} "$INSTDIR" "/S=0K" $5 $6 $7
  IntOp $4 $4 + $5
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $4
SectionEnd

Section "Uninstall"
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "ScreensaverFile"
  ${If} $0 == ""
    !insertmacro FindScreensaverDir
    StrCpy $0 "$ScreensaverDir\marwick3d.scr"
  ${EndIf}
  GetFullPathName /SHORT $1 "$0"
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver"
  ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "PreviousScreenSaveActive"
  ; Give back the screensaver chosen before, unless the user has chosen another one since.
  ReadRegStr $4 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $4 == $1
  ${OrIf} $4 == $0
    ${If} $2 == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$2"
    ${EndIf}
    ${If} $3 == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "$3"
    ${EndIf}
  ${EndIf}
  Delete "$0"
  ; The saver's settings, and its publisher's key once nothing else is in it.
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Orvex Studio"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
