#pragma once
#include <string>
#include <vector>

#include "app/job/exclude_list.h"
#include "app/job/radio_group.h"
#include "services/language.h"

namespace tf {

// Every setting of a job, one member per control of the job window, initialised to the state the
// window starts with. The search takes a copy when it starts, so nothing it reads can change under it.
// Texts are UTF-8 bytes; folder paths carry their trailing "/"; dates are whole day numbers
// (days since 1899-12-30).
struct JobSettings {
    // Item indexes of the radio groups.
    enum MaskKindItem : int { rd_wildcards = 0, rd_regular = 1 };
    enum SizeModeItem : int {
        chk_files_sizeabs = 0,       // size in bytes equals ed_abs_size
        chk_files_sizeupto = 1,      // whole MB at least ed_size_upto
        chk_files_size_smaller = 2,  // whole MB below ed_size_smaller
        chk_files_sizerange = 3,     // whole MB from ed_range_start to ed_range_end
    };
    enum DateModeItem : int { rd_date_abs = 0, rd_date_range = 1 };
    enum DateKindItem : int { rd_access = 0, rd_change = 1 };
    enum CalcItem : int { CalcCrc32 = 0, CalcMd5 = 1, CalcSha1 = 2 };

    // 28 March 2006, the day the date pickers start on.
    static constexpr double kInitialDay = 38804;

    // Paths page.
    std::vector<std::string> lb_paths;  // as typed or chosen, in the order added; duplicates allowed
    bool chk_recursive = true;
    std::string Ed_Folder;  // the folder being added; not stored with the job

    // Files page.
    bool chk_files_all = true;           // on: no filter but the exclude list
    std::vector<std::string> lb_files;   // include masks in order; empty takes every file
    RadioGroup<2> MaskKind{rd_wildcards};
    bool chk_files_UseAttr = false;
    bool chk_files_hidden = true;        // checked: files with the attribute are taken
    bool chk_files_system = false;
    bool chk_files_readonly = true;
    bool chk_files_archive = true;
    bool chk_files_compressed = true;
    bool chk_files_UseSizes = false;
    RadioGroup<4> SizeMode{chk_files_size_smaller};
    // Decimal integers as typed; any text is kept, the filter reads the number when it tests a file.
    std::string ed_abs_size = "0";       // bytes
    std::string ed_size_upto = "0";      // MB
    std::string ed_size_smaller = "0";   // MB
    std::string ed_range_start = "0";    // MB
    std::string ed_range_end = "0";      // MB
    bool chk_files_UseDates = false;
    RadioGroup<2> DateMode{rd_date_range};
    double dt_abs = kInitialDay;
    double dt_from = kInitialDay;
    double dt_to = kInitialDay;
    RadioGroup<2> DateKind{rd_change};   // which time of a file becomes its date

    // Excludes page.
    ExcludeList lb_excludes;
    std::string ed_exclude;  // the entry being added; not stored with the job

    // Calculation page; the criteria boxes only travel with the job file.
    RadioGroup<3> grp_calc{CalcMd5};
    bool chk_use_vorthane = true;   // size-first passes before full checksums
    bool chk_b2b = false;
    bool chk_use_secure = true;
    bool chk_use_unsecure = false;
    bool chk_filename_noext = true;
    bool chk_filename_ext = false;
    bool chk_filesize = false;
    bool chk_filedate = false;

    // Exports and options pages.
    bool chk_export_auto = false;
    bool chk_option_autoshutdown = false;
    bool chk_option_folder = true;  // folder protection

    // Job identity, in the design language until the window follows the active one (ApplyLanguage).
    // The label is what reports and exports name the job by.
    std::string ed_description = NoDescriptionText(LangGerman);
    std::string lbl_description = NoJobLabelText(LangGerman);
    std::string Ed_filename;  // full path of the job file; not stored inside it

    // The item index of grp_calc: 0 CRC-32, 1 MD5, 2 SHA-1, -1 none.
    int ChecksumMethod() const { return grp_calc.ItemIndex(); }

    // The description a job is saved, loaded or started with: the edit and the label alike.
    void SetDescription(const std::string& text);

    // The texts a job without a description shows, in Language (1 German, any other English).
    static std::string NoDescriptionText(int language);
    static std::string NoJobLabelText(int language);
    // Follows a switch of the user-interface language: the texts above turn into those of Language;
    // any other description stays as it is.
    void ApplyLanguage(int language);

    bool operator==(const JobSettings&) const = default;
};

}  // namespace tf
