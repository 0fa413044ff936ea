/*
 * Turns a TZif file or a POSIX TZ string into rules that give the UTC offset at a moment. parse()
 * reads the header, checks the block's size against the bytes left, then fills the transition
 * times, their type indices and the types' offsets, and hands the footer to parsePosix().
 * offsetAt() searches the transitions and, from the last one on, computes the offset from the
 * footer's yearly rule. The checks made while parsing are what let the lookup index its tables
 * without checks of its own, so they have to stay together.
 */
#include "host/common/TimeZoneRules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/core/CivilDate.h"

namespace desktop {

namespace {

// RFC 8536: offsets of a local time type lie in -89999 to 93599 (-25 to +26 h).
constexpr int64_t kMinOffset = -89999;
constexpr int64_t kMaxOffset = 93599;

// Reads big-endian integers from a byte range, failing once past its end.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    bool skip(size_t n) {
        // Compared with the bytes left, because pos_ + n could wrap round for a huge n.
        if (n > bytes_.size() - pos_) return false;
        pos_ += n;
        return true;
    }
    bool u8(uint8_t& out) {
        if (pos_ >= bytes_.size()) return false;
        out = static_cast<uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool u32(uint32_t& out) {
        if (bytes_.size() - pos_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) out = (out << 8) | static_cast<uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool i64(int64_t& out) {
        if (bytes_.size() - pos_ < 8) return false;
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | static_cast<uint8_t>(bytes_[pos_++]);
        out = static_cast<int64_t>(v);
        return true;
    }
    bool i32(int64_t& out) {
        uint32_t v = 0;
        if (!u32(v)) return false;
        // The cast through int32_t brings the sign back: 0xFFFFFFFF becomes -1, not 4294967295.
        out = static_cast<int32_t>(v);
        return true;
    }
    size_t pos() const { return pos_; }
    std::string_view rest() const { return bytes_.substr(pos_); }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

struct Header {
    char version = 0;
    uint32_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;
};

bool readHeader(ByteReader& in, Header& h) {
    std::string_view rest = in.rest();
    // A header is 44 bytes: 4 of magic, 1 of version, 15 reserved and six 4-byte counts. The skip
    // of 20 below passes everything before the counts.
    if (rest.size() < 44 || rest.substr(0, 4) != "TZif") return false;
    h.version = rest[4];
    // Version 1 is stored as a zero byte, later versions as an ASCII digit.
    if (h.version != 0 && (h.version < '2' || h.version > '9')) return false;
    in.skip(20);
    // The counts are read in file order, which differs from the order of the data they describe.
    if (!in.u32(h.isutcnt) || !in.u32(h.isstdcnt) || !in.u32(h.leapcnt) || !in.u32(h.timecnt) || !in.u32(h.typecnt) ||
        !in.u32(h.charcnt)) {
        return false;
    }
    // RFC 8536 3.1: at least one type and one designation byte; the
    // indicator counts are zero or the type count.
    if (h.typecnt == 0 || h.typecnt > 256 || h.charcnt == 0) return false;
    if ((h.isutcnt != 0 && h.isutcnt != h.typecnt) || (h.isstdcnt != 0 && h.isstdcnt != h.typecnt)) return false;
    return true;
}

// The size of a data block with `timeSize`-byte times; 0 when absurd.
uint64_t blockSize(const Header& h, uint64_t timeSize) {
    // Summed in 64 bits, so that 32-bit counts from the file cannot wrap to a small size. One
    // transition, one type and 4 name bytes with 8-byte times make 8 + 1 + 6 + 4 = 19.
    return uint64_t{h.timecnt} * timeSize + h.timecnt + uint64_t{h.typecnt} * 6 + h.charcnt +
           uint64_t{h.leapcnt} * (timeSize + 4) + h.isstdcnt + h.isutcnt;
}

// ---- POSIX TZ rule pieces ----

class RuleText {
public:
    explicit RuleText(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ == text_.size(); }
    // The '\0' at the end is neither a letter nor a digit, so the loops in name() and number()
    // stop there without a test of their own.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    // A zone abbreviation: 3+ letters, or <...> of letters, digits, + and -.
    bool name() {
        if (take('<')) {
            size_t n = 0;
            while (!atEnd() && peek() != '>') {
                char c = peek();
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-') return false;
                ++pos_;
                ++n;
            }
            return take('>') && n >= 3;
        }
        size_t n = 0;
        while (std::isalpha(static_cast<unsigned char>(peek()))) {
            ++pos_;
            ++n;
        }
        return n >= 3;
    }
    bool number(int64_t& out, int64_t max) {
        if (!std::isdigit(static_cast<unsigned char>(peek()))) return false;
        out = 0;
        while (std::isdigit(static_cast<unsigned char>(peek()))) {
            out = out * 10 + (text_[pos_++] - '0');
            // Checked after each digit, so a long run of digits is refused before it can overflow:
            // with a maximum of 24, "9999" fails at 99.
            if (out > max) return false;
        }
        return true;
    }
    // [+-]hh[:mm[:ss]] in seconds; hours up to `maxHours`.
    bool time(int64_t& out, int64_t maxHours) {
        bool negative = false;
        // The sign is kept apart from the hours, or "-0:30" would lose it. Here it gives -1800.
        if (peek() == '+' || peek() == '-') negative = text_[pos_++] == '-';
        int64_t h = 0, m = 0, s = 0;
        if (!number(h, maxHours)) return false;
        if (take(':')) {
            if (!number(m, 59)) return false;
            if (take(':') && !number(s, 59)) return false;
        }
        out = (h * 3600 + m * 60 + s) * (negative ? -1 : 1);
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

bool TimeZoneRules::isValidZoneName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    // Checks one part between slashes per round. After the last part start becomes size + 1 and
    // ends the loop, while an empty part, as in "a//b", is still seen and refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        // The name is appended to a directory path, so parts that would step out of that directory
        // are refused.
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '+') return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<TimeZoneRules> TimeZoneRules::loadZone(const std::string& name, const std::string& zoneInfoDir) {
    if (!isValidZoneName(name)) return std::nullopt;
    return loadFile(zoneInfoDir + "/" + name);
}

std::optional<TimeZoneRules> TimeZoneRules::loadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    // The last, shorter chunk makes read() fail but still leaves its bytes in the buffer, so
    // gcount() has to be asked too.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(file.gcount()));
        // Tested inside the loop, so an oversized file is given up early instead of being read
        // whole.
        if (bytes.size() > kMaxFileSize) return std::nullopt;
    }
    return parse(bytes);
}

std::optional<TimeZoneRules> TimeZoneRules::parse(std::string_view bytes) {
    if (bytes.size() > kMaxFileSize) return std::nullopt;
    ByteReader in(bytes);
    Header h;
    if (!readHeader(in, h)) return std::nullopt;
    uint64_t timeSize = 4;
    if (h.version >= '2') {
        // Skip the 32-bit block: the 64-bit one after the second header
        // holds the same data and more.
        const uint64_t v1 = blockSize(h, 4);
        if (v1 > in.rest().size()) return std::nullopt;
        in.skip(static_cast<size_t>(v1));
        // Reuses h: from here on the counts are those of the 64-bit block, which may differ from
        // the first block's.
        if (!readHeader(in, h) || h.version < '2') return std::nullopt;
        timeSize = 8;
    }
    if (blockSize(h, timeSize) > in.rest().size()) return std::nullopt;

    TimeZoneRules zone;
    zone.transitions_.resize(h.timecnt);
    for (int64_t& t : zone.transitions_) {
        if (!(timeSize == 8 ? in.i64(t) : in.i32(t))) return std::nullopt;
    }
    // Transitions must ascend strictly (RFC 8536 3.2).
    if (std::adjacent_find(zone.transitions_.begin(), zone.transitions_.end(),
                           [](int64_t a, int64_t b) { return a >= b; }) != zone.transitions_.end()) {
        return std::nullopt;
    }
    zone.transitionTypes_.resize(h.timecnt);
    for (uint8_t& type : zone.transitionTypes_) {
        // The index has to lie within the types, since offsetAt() uses it on typeOffsets_
        // directly.
        if (!in.u8(type) || type >= h.typecnt) return std::nullopt;
    }
    zone.typeOffsets_.resize(h.typecnt);
    for (int32_t& offset : zone.typeOffsets_) {
        int64_t utoff = 0;
        uint8_t isdst = 0, desigidx = 0;
        if (!in.i32(utoff) || !in.u8(isdst) || !in.u8(desigidx)) return std::nullopt;
        // Only the offset is kept. The other two fields are checked to refuse a malformed file,
        // then dropped.
        if (utoff < kMinOffset || utoff > kMaxOffset || isdst > 1 || desigidx >= h.charcnt) return std::nullopt;
        offset = static_cast<int32_t>(utoff);
    }
    // Passes the names, leap seconds and indicators, which the lookup does not use, to reach the
    // footer. The block's size was checked above, so these bytes are there.
    in.skip(static_cast<size_t>(h.charcnt + uint64_t{h.leapcnt} * (timeSize + 4) + h.isstdcnt + h.isutcnt));

    if (timeSize == 8) {
        // The footer: "\n" TZ-string "\n"; an empty string means no rule.
        std::string_view rest = in.rest();
        if (rest.size() < 2 || rest[0] != '\n') return std::nullopt;
        const size_t close = rest.find('\n', 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view rule = rest.substr(1, close - 1);
        // With an empty rule footer_ stays unset, and the last transition's offset then holds for
        // all later times.
        if (!rule.empty()) {
            zone.footer_ = parsePosix(rule);
            if (!zone.footer_) return std::nullopt;
        }
    }
    return zone;
}

// Builds a zone without transitions, which makes offsetAt() go to the rule for every moment.
std::optional<TimeZoneRules> TimeZoneRules::fromPosixRule(std::string_view rule) {
    auto parsed = parsePosix(rule);
    if (!parsed) return std::nullopt;
    TimeZoneRules zone;
    zone.typeOffsets_.push_back(static_cast<int32_t>(parsed->stdOffset));
    zone.footer_ = parsed;
    return zone;
}

std::optional<TimeZoneRules::PosixRule> TimeZoneRules::parsePosix(std::string_view textView) {
    if (textView.size() > 256) return std::nullopt;
    RuleText text(textView);
    PosixRule rule;
    int64_t offset = 0;
    // POSIX counts offsets west of UTC: "EST5" is UTC-5.
    if (!text.name() || !text.time(offset, 24)) return std::nullopt;
    // For "EST5EDT,M3.2.0,M11.1.0" this is -18000 seconds, and the daylight offset, not given,
    // becomes -18000 + 3600 = -14400.
    rule.stdOffset = -offset;
    if (text.atEnd()) return rule;
    if (!text.name()) return std::nullopt;
    rule.hasDst = true;
    rule.dstOffset = rule.stdOffset + 3600;
    // Anything but a comma after the daylight name has to be its own offset, with the same
    // reversed sign.
    if (!text.atEnd() && text.peek() != ',') {
        if (!text.time(offset, 24)) return std::nullopt;
        rule.dstOffset = -offset;
    }
    auto readDate = [&text](PosixDate& date) {
        int64_t n = 0;
        if (text.take('M')) {
            date.kind = 'M';
            int64_t week = 0, day = 0;
            if (!text.number(n, 12) || n < 1 || !text.take('.') || !text.number(week, 5) || week < 1 ||
                !text.take('.') || !text.number(day, 6)) {
                return false;
            }
            date.month = static_cast<int>(n);
            date.week = static_cast<int>(week);
            date.day = static_cast<int>(day);
        } else if (text.take('J')) {
            date.kind = 'J';
            if (!text.number(n, 365) || n < 1) return false;
            date.day = static_cast<int>(n);
        } else {
            date.kind = 'D';
            if (!text.number(n, 365)) return false;
            date.day = static_cast<int>(n);
        }
        // RFC 8536 allows -167 to 167 hours here.
        if (text.take('/') && !text.time(date.time, 167)) return false;
        return true;
    };
    if (text.atEnd()) {
        // A DST name with no rule: the United States' rule, as C libraries assume.
        rule.start = {'M', 0, 3, 2, 7200};
        rule.end = {'M', 0, 11, 1, 7200};
        return rule;
    }
    // Both dates are required, and text left over after the second refuses the whole rule.
    if (!text.take(',') || !readDate(rule.start) || !text.take(',') || !readDate(rule.end) || !text.atEnd()) {
        return std::nullopt;
    }
    return rule;
}

// Gives the day number, on the scale of daysFromCivil(), on which the date falls in that year.
int64_t TimeZoneRules::transitionDay(const PosixDate& date, int64_t year) {
    const int64_t jan1 = engine::daysFromCivil(year, 1, 1);
    switch (date.kind) {
    case 'J':  // 1 to 365, February 29 never counted
        // J60 is March 1 in each year: January 1 plus 59 days, and one more in a leap year to step
        // over February 29.
        return jan1 + date.day - 1 + (engine::isLeapYear(year) && date.day >= 60 ? 1 : 0);
    case 'D':  // 0 to 365, February 29 counted
        return jan1 + date.day;
    default: {  // the week-th weekday of the month; week 5 is the last
        const int64_t first = engine::daysFromCivil(year, date.month, 1);
        // Finds the first such weekday, then adds whole weeks. For M3.2.0 in 2024, March 1 is a
        // Friday (5), so (0 - 5 + 7) % 7 + 7 = 9, which is March 10.
        int64_t day = (date.day - engine::weekdayFromDays(first) + 7) % 7 + int64_t{date.week - 1} * 7;
        // Week 5 may run past the month's end and is brought back by a week. M10.5.0 in 2024 gives
        // 5 + 28 = 33, then 26, which is October 27.
        const int length = engine::daysInMonth(year, date.month);
        while (day >= length) day -= 7;
        return first + day;
    }
    }
}

int64_t TimeZoneRules::posixOffsetAt(const PosixRule& rule, int64_t utcSeconds) {
    if (!rule.hasDst) return rule.stdOffset;
    // The year is the local one in standard time: at UTC+10, 20:00 UTC on December 31 already
    // belongs to the next year.
    const int64_t year = engine::civilTimeAt(utcSeconds, rule.stdOffset).year;
    // Both transitions of this year in UTC: the start is given in standard
    // time, the end in daylight time.
    const int64_t start = transitionDay(rule.start, year) * 86400 + rule.start.time - rule.stdOffset;
    // With "EST5EDT,M3.2.0,M11.1.0" in 2024 the start is 02:00 + 5 h = 07:00 UTC on March 10, and
    // the end 02:00 + 4 h = 06:00 UTC on November 3.
    const int64_t end = transitionDay(rule.end, year) * 86400 + rule.end.time - rule.dstOffset;
    // When the start falls after the end, daylight time spans the new year, so it is the time
    // outside the stretch from end to start.
    const bool inDst = start < end ? (utcSeconds >= start && utcSeconds < end)
                                   : !(utcSeconds >= end && utcSeconds < start);  // southern summer
    return inDst ? rule.dstOffset : rule.stdOffset;
}

int64_t TimeZoneRules::offsetAt(int64_t utcSeconds) const {
    if (transitions_.empty() || utcSeconds < transitions_.front()) {
        if (transitions_.empty() && footer_) return posixOffsetAt(*footer_, utcSeconds);
        // Times before the first transition take the first type's offset, and a zone with no types
        // at all counts as UTC.
        return typeOffsets_.empty() ? 0 : typeOffsets_.front();
    }
    if (utcSeconds >= transitions_.back() && footer_) return posixOffsetAt(*footer_, utcSeconds);
    const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), utcSeconds);
    // upper_bound gives the first transition later than the moment, so the one before it is in
    // force. With transitions at 100, 200 and 300, 150 gives index 0 and 200 gives index 1. The
    // early return above rules out a moment before the first, which would make the index wrap.
    const size_t index = static_cast<size_t>(after - transitions_.begin()) - 1;
    return typeOffsets_[transitionTypes_[index]];
}

}  // namespace desktop
