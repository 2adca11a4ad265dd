#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/result_tree.h"

namespace tf {

// The saved form of the result tree ("Treedata.dat"): a 12-byte header of six little-endian 16-bit
// units (U+2045, 'V', 'T', version, ' ', U+2046), from version 2 a 32-bit count of top-level nodes,
// then one node chunk per top-level node. A node chunk (type 1) holds a base chunk (type 2: child
// count, node height, states, alignment, check state, check type, reserved, then the child node
// chunks), a user chunk (type 4: the record) and, when the main column's text is not empty, a
// caption chunk (type 3: that text in UTF-16LE). Every chunk header is a 32-bit type and a 32-bit
// size of what follows it.
inline constexpr uint16_t kTreeStreamVersion = 2;
// The state bits that are never written (transient states of the control).
inline constexpr uint16_t kSavedStateMask = 0xDDE9;

// Called at every 100th node with the number of nodes written or read so far; false stops the run.
using NodeProgress = std::function<bool(int32_t nodeIoCounter)>;
// Takes the next piece of the file; false stops the run.
using ByteSink = std::function<bool(std::string_view bytes)>;

// The user chunk's content: name length, name bytes, folder index, size, checksum length, checksum
// bytes, and the date as an IEEE single.
std::string EncodeNodeRecord(const Datei& record);

// Writes the whole tree. False when the sink or the progress stopped it.
bool WriteTreeStream(const ResultTree& tree, const ByteSink& sink, const NodeProgress& progress = {});
std::string TreeStreamBytes(const ResultTree& tree);

// Reads and checks a whole saved tree: every chunk within its container, at most two levels, a
// record in every node, the top-level count met exactly, nothing after the last node. Nothing,
// with the reason in Error, for a short, foreign or damaged file.
std::optional<std::vector<TreeGroup>> ReadTreeStream(std::string_view bytes, std::string& error,
                                                     const NodeProgress& progress = {});

// The reasons a saved tree is refused.
namespace tree_stream_error {
inline constexpr const char* kNotEnoughData = "Unable to load tree structure, not enough data available.";
inline constexpr const char* kWrongFormat = "Unable to load tree structure, the format is wrong.";
inline constexpr const char* kUnknownVersion = "Unable to load tree structure, the version is unknown.";
inline constexpr const char* kAnchorMissing = "Stream data corrupt. A node's anchor chunk is missing.";
inline constexpr const char* kDataAfterEnd = "Stream data corrupt. Unexpected data after node's end position.";
inline constexpr const char* kChunkPastEnd = "Stream data corrupt. A chunk runs past the end of its node.";
inline constexpr const char* kTooDeep = "Stream data corrupt. A node of the second level has child nodes.";
inline constexpr const char* kPartMissing = "Stream data corrupt. A node lacks its base or data chunk.";
inline constexpr const char* kPartTwice = "Stream data corrupt. A node holds its base or data chunk twice.";
inline constexpr const char* kRecordPastEnd = "Stream data corrupt. A node's data runs past the end of its chunk.";
inline constexpr const char* kNegativeSize = "Stream data corrupt. A file has a negative size.";
inline constexpr const char* kCountMismatch = "Stream data corrupt. The file holds fewer nodes than its count.";
inline constexpr const char* kTrailingData = "Stream data corrupt. Unexpected data after the last node.";
inline constexpr const char* kStopped = "Loading was stopped.";
}  // namespace tree_stream_error

}  // namespace tf
