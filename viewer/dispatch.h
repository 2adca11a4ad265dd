#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pellucor {

// The views of the viewer window, in the order the dispatch tries them.
enum class ViewKind { Picture, Image, Text, Browser, Media, Workbook, Source, None };

inline constexpr std::string_view ImageExtensions = ".GIF.JPEG.JPG.BMP.WMF.EMF.ICO";
inline constexpr std::string_view TextExtensions =
    ".CSV.TXT.MANIFEST.RTF.DOK.ME.M3U.CFG.RC.~DS.~DSK.DIZ.NFO.INI.REG.ASC.BAT.LOG.TTX.RES.C.H.CNT.~CNT.INF."
    "LST.MNU.URL.DAT.ISR.FAQ.HTA.ZMU.HTT.INC.SCF.CMD.ASM.DOF.DPK.DSK.CPP.IWZ.MAK.1ST.HPJ.CGI";
inline constexpr std::string_view BrowserExtensions = ".PDF.HTM.HTML.XML.XLT.XSL.RDF.SMIL.XSLT.SML.SVG.PHTML";
inline constexpr std::string_view MediaExtensions = ".AVI.MID.WAV.MP3.MPG.MPEG";
inline constexpr std::string_view WorkbookExtensions = ".XLS";
inline constexpr std::string_view SourceExtensions = ".PAS.~PAS.~PA.CSS.JS.JAVA.JSP.BAS.DPR";

// The 39 picture extensions, upper case with their dot, sorted. Every one of them goes to the
// picture view, whether or not this machine can decode it.
const std::vector<std::string>& PictureExtensionList();

// The extension of the name part of Path (after its last "/"), from its last dot on, upper case;
// empty when the name has no dot. "foo." gives "." and ".bashrc" gives ".BASHRC".
std::string DispatchExtension(std::string_view path);

// The first view that takes Extension: an exact entry of the picture list, else the first list
// that holds Extension anywhere inside its text, so that a leading part of an entry matches
// (".JP" the image view, ".HT" the text view, ".X" the web view). Empty matches nothing.
ViewKind ChooseView(const std::string& extension);

}  // namespace pellucor
