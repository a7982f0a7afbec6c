#include "text/line_reader.h"

#include <cerrno>
#include <cstring>

namespace groebner {

LineReader::LineReader(std::FILE* stream) : stream_(stream) {}

LineReader::~LineReader() { close(); }

void LineReader::close() {
    if (stream_ != nullptr)
        std::fclose(stream_);
    stream_ = nullptr;
}

std::optional<std::string> LineReader::readLine() {
    if (stream_ == nullptr)
        return std::nullopt;
    std::string line;
    int c;
    while ((c = std::getc(stream_)) != EOF && c != '\n')
        line += static_cast<char>(c);
    if (c == EOF) {
        if (std::ferror(stream_))
            throw InputError(std::string("cannot read the file: ") + std::strerror(errno));
        if (line.empty())
            return std::nullopt;
    } else if (!line.empty() && line.back() == '\r') {
        line.pop_back();  // a line end written as carriage return and line feed
    }
    ++linesConsumed_;
    return line;
}

bool LineReader::next() {
    // A held-back line is the last one read, so its number is linesConsumed_.
    std::optional<std::string> line = heldBack_ ? std::move(heldBack_) : readLine();
    heldBack_.reset();
    if (!line)
        return false;
    text_ = std::move(*line);
    number_ = linesConsumed_;
    return true;
}

bool LineReader::skipBlankLines() {
    while (!heldBack_) {
        std::optional<std::string> line = readLine();
        if (!line)
            return false;
        if (!isBlankLine(*line))
            heldBack_ = std::move(line);
    }
    return true;
}

void LineReader::fail(std::size_t column, const std::string& message) const {
    throw InputError(number_, column, text_, message);
}

bool isBlankLine(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace groebner
