#pragma once
// One application, installed or offered for download.
//
// Installation state (appFlag) as the main buttons use it: 0 installed;
// 1 not installed, to be downloaded from the download URL; 2 the last
// download failed; 3 downloaded to the file path, installation requested.
//
// A plain heap record: made with new, freed with delete, never retained
// or autoreleased although it derives from engine::Ref.
//
// A record parsed from a host message may read its strings as views of the
// message text, which it then keeps alive with the other records parsed
// from it (shareText, viewText); a setter gives the field its own copy.

#include <memory>
#include <string>
#include <string_view>

#include "Classes/Data/RecordText.h"
#include "engine/core/Ref.h"

class AppInfoData : public engine::Ref {
public:
    AppInfoData();
    // Every field read from `source` through its getters; a null source
    // gives a default record.
    explicit AppInfoData(AppInfoData* source);
    ~AppInfoData() override;

    // The host's category number; higher numbers are listed first.
    virtual int getType() const { return type_; }
    virtual void setType(int type) { type_ = type; }
    // Package name.
    virtual std::string getPackageName() const { return packageName_.str(); }
    virtual void setPackageName(std::string packageName) { packageName_.set(std::move(packageName)); }
    // Launch activity class.
    virtual std::string getClassName() const { return className_.str(); }
    virtual void setClassName(std::string className) { className_.set(std::move(className)); }
    // Path of the icon image file.
    virtual std::string getIconPath() const { return iconPath_.str(); }
    virtual void setIconPath(std::string iconPath) { iconPath_.set(std::move(iconPath)); }
    // Display name.
    virtual std::string getLabel() const { return label_.str(); }
    virtual void setLabel(std::string label) { label_.set(std::move(label)); }
    // Version name.
    virtual std::string getVerName() const { return verName_.str(); }
    virtual void setVerName(std::string verName) { verName_.set(std::move(verName)); }
    // Version number.
    virtual int getVerCode() const { return verCode_; }
    virtual void setVerCode(int verCode) { verCode_ = verCode; }
    // Where to download the package when it is not installed.
    virtual std::string getDownloadUrl() const { return downloadUrl_.str(); }
    virtual void setDownloadUrl(std::string downloadUrl) { downloadUrl_.set(std::move(downloadUrl)); }
    // Position number kept by the screen that lists the record.
    virtual int getIndex() const { return index_; }
    virtual void setIndex(int index) { index_ = index; }
    // Installation state, see above.
    virtual int getAppFlag() const { return appFlag_; }
    virtual void setAppFlag(int appFlag) { appFlag_ = appFlag; }
    // Local path of a downloaded package.
    virtual std::string getFilePath() const { return filePath_.str(); }
    virtual void setFilePath(std::string filePath) { filePath_.set(std::move(filePath)); }

    // ---- for the host parsers ----
    enum class Text { PackageName, ClassName, IconPath, Label, VerName };
    // The message text the record's viewed fields point into; kept alive as
    // long as the record.
    void shareText(std::shared_ptr<const std::string> text) { sharedText_ = std::move(text); }
    // The field shows `text`, which lies in the shared text.
    void viewText(Text field, std::string_view text);

private:
    std::shared_ptr<const std::string> sharedText_;
    int type_ = 0;
    RecordText packageName_;
    RecordText className_;
    RecordText iconPath_;
    RecordText label_;
    RecordText verName_;
    int verCode_ = 0;
    RecordText downloadUrl_;
    int index_ = 0;
    int appFlag_ = 0;
    RecordText filePath_;
};
