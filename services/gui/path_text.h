#pragma once
#include <QFile>
#include <QString>
#include <string>

namespace tf {

// File names are kept as the bytes the file system holds; a window shows them decoded and takes
// what is typed back as bytes.
inline QString PathText(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }
inline std::string PathBytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

}  // namespace tf
