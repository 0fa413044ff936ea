#pragma once
// A text field of a host record: a view of the message text the record was
// parsed from (which the record keeps alive), so that a list of hundreds of
// records needs no heap block per field, or its own copy once it is set.
// Three words: records of many fields stay small.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

class RecordText {
public:
    RecordText() = default;
    RecordText(const RecordText& other) { *this = other; }
    RecordText& operator=(const RecordText& other) {
        if (this == &other) return *this;
        if (other.owned_) {
            set(*other.owned_);
        } else {
            view(other.view_);
        }
        return *this;
    }

    std::string str() const { return std::string(view_); }
    void set(std::string text) {
        owned_ = std::make_unique<std::string>(std::move(text));
        view_ = *owned_;
    }
    // `text` must stay valid as long as this field shows it.
    void view(std::string_view text) {
        owned_.reset();
        view_ = text;
    }

private:
    std::string_view view_;               // the text: a view of owned_ or of the message
    std::unique_ptr<std::string> owned_;  // null while a view of the message
};
