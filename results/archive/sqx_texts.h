#pragma once
#include <cstdint>
#include <string>

namespace tf {

class MessageService;

// The texts for the archiver library's result codes; a code not in the tables gives the unknown-code text.
std::string SqxErrorTextGerman(int32_t code);
std::string SqxErrorTextEnglish(int32_t code);
// "SQX: " and the text in Language (1 German, any other English).
std::string GetSqxErrorText(int32_t code, int language);
// The same in an error box with the single button Cancel; returns when the box is closed.
void ShowSqxError(int32_t code, int language, MessageService& messages);

}  // namespace tf
