// The folder a download goes into: a fresh one of its own under the user's temporary folder,
// "%TEMP%\wudownload-<pid>-<n>\", never the program's folder. The page names the downloaded file,
// and in a folder nobody else writes that name can neither replace nor sit beside a program (or a
// library a program there would load) however it is spelt.
#pragma once

#include "framework/rtl/System.h"

// Makes a new, empty download folder (one that did not exist before) and gives its path with a
// trailing delimiter; empty when none can be made.
String CreateDownloadFolder();

// Removes folder and everything in it; what is in use (a program still running from it) stays,
// and so does the folder then. A link inside it is removed, never followed.
void RemoveDownloadFolder(const String& folder);

// Removes the download folders of earlier updates: every "wudownload-<pid>-<n>" folder in the
// temporary folder but those whose maker (process <pid>) still runs.
void RemoveDownloadFolders();
