/*
 * Builds the texts of the exception types: messages from the string table, detail notes joined one
 * by one, and the Exception a failed VARNOW_CHECK throws.
 */
#include "data/errors.h"

#include "data/string_table.h"

Exception Exception::FromId(int stringId) { return Exception(LoadStr(stringId)); }

void Exception::AddDetail(const std::string& note) {
    if (note.empty()) return;
    if (!detail_.empty()) detail_ += "\n\n";
    detail_ += note;
}

std::string DetailOf(const std::exception& error) {
    // Any error not derived from Exception, such as std::bad_alloc, answers an empty detail.
    auto* ours = dynamic_cast<const Exception*>(&error);
    return ours ? ours->Detail() : std::string();
}

EReadError::EReadError() : Exception(LoadStr(kStrReadError)) {}

void VarnowCheckFailed(const char* expr, const char* file, int line) {
    throw Exception(std::string("Assertion failed: ") + expr + " (" + file + ", line " + std::to_string(line) + ")");
}
