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

// The mark is EF BB BF. Bytes that begin like it but are not it belong to the
// line; only the byte that breaks the pattern is pushed back, which a stream
// always allows.
void LineReader::skipByteOrderMark(std::string& line) {
    static constexpr unsigned char mark[] = {0xEF, 0xBB, 0xBF};
    for (unsigned char expected : mark) {
        const int c = std::getc(stream_);
        if (c != expected) {
            if (c != EOF)
                std::ungetc(c, stream_);
            return;
        }
        line += static_cast<char>(c);
    }
    line.clear();
}

std::optional<LineReader::Line> LineReader::readLine(std::size_t keep) {
    if (stream_ == nullptr)
        return std::nullopt;
    Line line;
    if (linesConsumed_ == 0) {
        skipByteOrderMark(line.text);
        line.blank = line.text.empty();
    }
    std::size_t length = line.text.size();
    // A carriage return is the line end only right before a line feed or the
    // end of the file, so it is set aside until the next byte shows which.
    bool pendingReturn = false;
    const auto take = [&](char c) {
        if (c != ' ' && c != '\t')
            line.blank = false;
        if (length++ < keep)
            line.text += c;
    };
    int c;
    // The stream belongs to this reader alone: no lock per byte is needed.
    while ((c = getc_unlocked(stream_)) != EOF && c != '\n') {
        if (pendingReturn)
            take('\r');
        pendingReturn = c == '\r';
        if (!pendingReturn)
            take(static_cast<char>(c));
    }
    if (c == EOF) {
        if (std::ferror(stream_))
            throw InputError(std::string("cannot read the file: ") + std::strerror(errno));
        if (length == 0 && !pendingReturn)
            return std::nullopt;
    }
    line.cut = length > keep;
    ++linesConsumed_;
    return line;
}

bool LineReader::next(std::size_t keep) {
    // A held-back line is the last one read, so its number is linesConsumed_.
    std::optional<Line> line = heldBack_ ? std::move(heldBack_) : readLine(keep);
    heldBack_.reset();
    if (!line)
        return false;
    text_ = std::move(line->text);
    cut_ = line->cut;
    if (text_.size() > keep) {
        text_.resize(keep);
        cut_ = true;
    }
    number_ = linesConsumed_;
    return true;
}

bool LineReader::skipBlankLines(std::size_t keep) {
    while (!heldBack_) {
        std::optional<Line> line = readLine(keep);
        if (!line)
            return false;
        if (!line->blank)
            heldBack_ = std::move(line);
    }
    return true;
}

std::size_t LineReader::countNonBlankLinesToEnd() {
    std::size_t count = 0;
    if (heldBack_ && !heldBack_->blank)
        ++count;
    heldBack_.reset();
    while (std::optional<Line> line = readLine(0))
        count += line->blank ? 0 : 1;
    return count;
}

void LineReader::fail(std::size_t column, const std::string& message) const {
    throw InputError(number_, column, text_, message, cut_);
}

InputWarning LineReader::warningAt(std::size_t column, const std::string& message) const {
    return InputWarning{excerptOf(number_, text_, column, cut_), message};
}

bool isBlankLine(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace groebner
