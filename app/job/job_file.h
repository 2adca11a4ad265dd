#pragma once
#include <QDate>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/job/job_settings.h"

namespace tf {

class IniFile;

// A job file: an INI file with the signature below in [Header], extension ".tfjb".
inline constexpr std::string_view kJobSignature = "##Tandriflex-Projectfile##";
inline constexpr std::string_view kJobFileExtension = ".tfjb";
inline constexpr int32_t kJobFileVersion = 6;

// The days a date picker can show, as day numbers (days since 1899-12-30): 14 September 1752 to
// 31 December 9999. A stored day outside them reads as today.
inline constexpr int32_t kFirstDayNumber = -53690;
inline constexpr int32_t kLastDayNumber = 2958465;

QDate DayNumberToDate(double day);
int32_t DateToDayNumber(const QDate& date);
// Today on the local clock.
int32_t TodayDayNumber();

// Where a job file name points: a name that is not an absolute path lies in JobFolder.
std::string ResolveJobFileName(const std::string& name, const std::string& jobFolder);

enum class JobSaveStatus {
    Saved,
    NoDescription,  // the description is empty or holds "["
    NoFileName,
    LineBreak,      // a text of the job holds CR or LF, which would inject lines; Detail is that text
    WriteFailed,    // the file could not be read (to keep its other keys) or written; Detail is its name
};

struct JobSaveResult {
    JobSaveStatus Status = JobSaveStatus::Saved;
    std::string Detail;
};

// Puts every key of Job into Ini, in the order of a new file. The numbered lists are written into
// emptied sections, so no entry beyond the new counts survives; keys the program does not know stay.
// On LineBreak, Ini may hold part of the job.
JobSaveResult StoreJob(const JobSettings& job, IniFile& ini);

// Writes Job to Job.Ed_filename (a full path): the existing file is read whole, the job put into
// it and the result written atomically, so a failure leaves the old file as it was. Nothing is
// written unless the description and the file name pass the checks and no text holds a line break.
JobSaveResult WriteJobFile(const JobSettings& job);

// True when [Header] Signature reads exactly as the signature.
bool HasJobSignature(const IniFile& ini);

// The job stored in Ini over Base: every stored setting with its reader default, the rest from
// Base. Out-of-range values take the reader's default, a list reads the items present up to its
// Count, and a job with both identification modes on keeps the secure one only.
JobSettings JobFromIni(const IniFile& ini, JobSettings base, int32_t today);

// The whole job file read and checked before anything uses it: nullopt when the file is missing,
// unreadable or no job file. Ed_filename becomes FileName.
std::optional<JobSettings> ReadJobFile(const std::string& fileName, const JobSettings& base, int32_t today);

// The job that searches one folder: the path list holds only Folder (as given), masks and
// excludes are emptied, all files with wildcards, no automatic export, MD5; the rest of Job stays. False, and Job unchanged, when Folder
// is no existing folder.
bool MakeFolderJob(JobSettings& job, const std::string& folder);

}  // namespace tf
