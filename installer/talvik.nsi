; The Talvik VPN installer: a per-machine installation under Program Files.
; makensis defines (-D on Linux, /D on Windows):
;   VERSION  the release ("1.4.2")
;   STAGE    the folder with the files of a Windows build (see README.md)
;   OUTFILE  the installer to write
; "/S" installs silently; the client's self-update starts it that way.

Unicode true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "LogicLib.nsh"
!include "x64.nsh"

!ifndef VERSION | STAGE | OUTFILE
  !error "VERSION, STAGE and OUTFILE must be defined"
!endif

!define PRODUCT "Talvik VPN"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TalvikVPN"
; The tunnel service the client installs through the tunnel tool.
!define TUNNEL_SERVICE "AmneziaWGTunnel$$Talvik0"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; makensis works in the script's folder.
Icon "../assets/images/tray_icon.ico"
UninstallIcon "../assets/images/tray_icon.ico"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Talvik"
VIAddVersionKey "LegalCopyright" "Talvik"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${PRODUCT} needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; A running client keeps its files in use and its firewall changes in force.
!macro CloseClient
  nsExec::Exec '"$SYSDIR\taskkill.exe" /F /IM talvik.exe'
  Pop $0
!macroend

Section "${PRODUCT}"
  ; A client closed with its kill switch on leaves outbound traffic blocked
  ; until it starts again: the firewall is put back now.
  !insertmacro CloseClient
  Call RestoreFirewallPolicy
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\talvik.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Talvik"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\talvik.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Runs netsh from the system folder without a window; the result is ignored
; (a rule that is not there cannot be deleted).
!macro Netsh ARGUMENTS
  nsExec::Exec '"$SYSDIR\netsh.exe" ${ARGUMENTS}'
  Pop $0
!macroend

; Sets $0 to 1 when ProgramData\Talvik is the client's: owned by the
; administrators or SYSTEM and no junction or link. Any user may create a
; folder there first; the client refuses such a folder and so does this
; installer, which neither runs what it holds nor deletes through it.
!macro DataFolderTrustedFunction UN
Function ${UN}DataFolderTrusted
  StrCpy $0 0
  System::Call 'kernel32::GetFileAttributesW(w "$APPDATA\Talvik") i .r1'
  ${If} $1 = -1
    Return
  ${EndIf}
  IntOp $1 $1 & 0x400
  ${If} $1 <> 0
    Return
  ${EndIf}
  ; GetNamedSecurityInfoW(path, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, ..., &descriptor)
  System::Call 'advapi32::GetNamedSecurityInfoW(w "$APPDATA\Talvik", i 1, i 1, *p .r2, p 0, p 0, p 0, *p .r3) i .r1'
  ${If} $1 <> 0
    Return
  ${EndIf}
  ; WinBuiltinAdministratorsSid (26), WinLocalSystemSid (22)
  System::Call 'advapi32::IsWellKnownSid(p r2, i 26) i .r1'
  System::Call 'advapi32::IsWellKnownSid(p r2, i 22) i .r4'
  System::Call 'kernel32::LocalFree(p r3)'
  ${If} $1 <> 0
  ${OrIf} $4 <> 0
    StrCpy $0 1
  ${EndIf}
FunctionEnd
!macroend
!insertmacro DataFolderTrustedFunction ""
!insertmacro DataFolderTrustedFunction "un."

; Puts back the firewall policies that the kill switch saved before it set
; outbound traffic to "block". Each line of the file is what follows
; "netsh advfirewall set"; only lines naming a profile's firewall policy run,
; and only from the client's own folder: they run with administrator rights.
!macro RestoreFirewallPolicyFunction UN
Function ${UN}RestoreFirewallPolicy
  Call ${UN}DataFolderTrusted
  ${If} $0 <> 1
    Return
  ${EndIf}
  ClearErrors
  FileOpen $1 "$APPDATA\Talvik\firewall-policy.txt" r
  IfErrors done
  loop:
    ClearErrors
    FileRead $1 $2
    IfErrors close
    ; Strip the line end.
    StrCpy $3 $2 1 -1
    ${If} $3 == "$\n"
      StrCpy $2 $2 -1
    ${EndIf}
    StrCpy $3 $2 1 -1
    ${If} $3 == "$\r"
      StrCpy $2 $2 -1
    ${EndIf}
    ; The line's start, as long as each of the three accepted prefixes.
    StrCpy $3 $2 29
    StrCpy $4 $2 30
    ${If} $3 == "domainprofile firewallpolicy "
    ${OrIf} $4 == "privateprofile firewallpolicy "
    ${OrIf} $3 == "publicprofile firewallpolicy "
      !insertmacro Netsh "advfirewall set $2"
    ${EndIf}
    Goto loop
  close:
    FileClose $1
  done:
FunctionEnd
!macroend
!insertmacro RestoreFirewallPolicyFunction ""
!insertmacro RestoreFirewallPolicyFunction "un."

Section "Uninstall"
  !insertmacro CloseClient
  ; The tunnel service first, so nothing holds the tunnel while the
  ; protections go.
  ${If} ${FileExists} "$PROGRAMFILES64\AmneziaWG\amneziawg.exe"
    nsExec::Exec '"$PROGRAMFILES64\AmneziaWG\amneziawg.exe" /uninstalltunnelservice Talvik0'
    Pop $0
  ${EndIf}
  nsExec::Exec '"$SYSDIR\sc.exe" stop "${TUNNEL_SERVICE}"'
  Pop $0
  nsExec::Exec '"$SYSDIR\sc.exe" delete "${TUNNEL_SERVICE}"'
  Pop $0

  ; The firewall as it was before the kill switch, then the client's rules.
  Call un.RestoreFirewallPolicy
  !insertmacro Netsh 'advfirewall firewall delete rule name="Talvik-KillSwitch"'
  !insertmacro Netsh 'advfirewall firewall delete rule name="Talvik-AllowTunnelService"'
  !insertmacro Netsh 'advfirewall firewall delete rule name="Talvik-AllowExcluded"'
  !insertmacro Netsh 'advfirewall firewall delete rule name="Talvik-AllowVPN"'
  !insertmacro Netsh 'advfirewall firewall delete rule name="Talvik-AllowLoopback"'
  !insertmacro Netsh 'advfirewall firewall delete rule name="Talvik-AllowDHCP"'
  !insertmacro Netsh 'advfirewall firewall delete rule name="Talvik-BlockDNS-UDP"'
  !insertmacro Netsh 'advfirewall firewall delete rule name="Talvik-BlockDNS-TCP"'
  !insertmacro Netsh 'advfirewall firewall delete rule name="Talvik-BlockDNS-Allow"'

  ; The start-up value of the user who uninstalls.
  DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "TalvikVPN"

  ; The machine-wide data (the tunnel configuration, the saved policy). A
  ; folder that somebody else put there is not the client's and stays.
  Call un.DataFolderTrusted
  ${If} $0 = 1
    RMDir /r "$APPDATA\Talvik"
  ${EndIf}

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  RMDir /r "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
