#pragma once
// RequestArgs: the "data" object of one launcher request, read without
// trusting its shape. A member that is absent or of another type reads as
// "", 0 or false; has() tells the two apart where it matters (the optional
// "identify" and "password" of connectSecurity).

#include <string>

#include <rapidjson/document.h>

namespace desktop {

class RequestArgs {
public:
    explicit RequestArgs(const rapidjson::Value* data) : data_(data && data->IsObject() ? data : nullptr) {}

    bool hasString(const char* name) const { return find(name) && find(name)->IsString(); }
    std::string string(const char* name) const {
        const rapidjson::Value* v = find(name);
        return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
    }
    int integer(const char* name) const {
        const rapidjson::Value* v = find(name);
        return v && v->IsInt() ? v->GetInt() : 0;
    }
    bool boolean(const char* name) const {
        const rapidjson::Value* v = find(name);
        return v && v->IsBool() && v->GetBool();
    }

private:
    const rapidjson::Value* find(const char* name) const {
        if (!data_) return nullptr;
        auto it = data_->FindMember(name);
        return it == data_->MemberEnd() ? nullptr : &it->value;
    }

    const rapidjson::Value* data_;
};

}  // namespace desktop
