#pragma once
// The details of one access point.
//
// A plain heap record: made with new, freed with delete, never retained
// or autoreleased although it derives from engine::Ref.

#include <string>

#include "engine/core/Ref.h"

class WifiDetailData : public engine::Ref {
public:
    WifiDetailData();
    ~WifiDetailData() override;

    // Network name shown as the title.
    virtual std::string getSubTitle() const { return subTitle_; }
    virtual void setSubTitle(std::string subTitle) { subTitle_ = std::move(subTitle); }
    // The host's security kind number.
    virtual int getSubSecurity() const { return subSecurity_; }
    virtual void setSubSecurity(int subSecurity) { subSecurity_ = subSecurity; }
    // Connection status text.
    virtual std::string getSubWifiStatus() const { return subWifiStatus_; }
    virtual void setSubWifiStatus(std::string subWifiStatus) { subWifiStatus_ = std::move(subWifiStatus); }
    // Detailed state text.
    virtual std::string getSubDetailState() const { return subDetailState_; }
    virtual void setSubDetailState(std::string subDetailState) { subDetailState_ = std::move(subDetailState); }
    // IP address.
    virtual std::string getSubIp() const { return subIp_; }
    virtual void setSubIp(std::string subIp) { subIp_ = std::move(subIp); }
    // Network mask.
    virtual std::string getSubMask() const { return subMask_; }
    virtual void setSubMask(std::string subMask) { subMask_ = std::move(subMask); }
    // DNS server.
    virtual std::string getSubDnsServer() const { return subDnsServer_; }
    virtual void setSubDnsServer(std::string subDnsServer) { subDnsServer_ = std::move(subDnsServer); }
    // Gateway.
    virtual std::string getSubGateway() const { return subGateway_; }
    virtual void setSubGateway(std::string subGateway) { subGateway_ = std::move(subGateway); }

private:
    std::string subTitle_;
    int subSecurity_ = -1;
    std::string subWifiStatus_;
    std::string subDetailState_;
    std::string subIp_{"0.0.0.0"};
    std::string subMask_{"0.0.0.0"};
    std::string subDnsServer_{"0.0.0.0"};
    std::string subGateway_{"0.0.0.0"};
};
