#pragma once
// One access point of a Wi-Fi scan.
//
// A plain heap record: made with new, freed with delete, never retained
// or autoreleased although it derives from engine::Ref.

#include <string>

#include "engine/core/Ref.h"

class WifiInfo : public engine::Ref {
public:
    WifiInfo();
    ~WifiInfo() override;

    // True when the network needs a password.
    virtual bool getLock() const { return lock_; }
    virtual void setLock(bool lock) { lock_ = lock; }
    // The host's connection state text for this network.
    virtual std::string getState() const { return state_; }
    virtual void setState(std::string state) { state_ = std::move(state); }
    // Network name.
    virtual std::string getSsid() const { return ssid_; }
    virtual void setSsid(std::string ssid) { ssid_ = std::move(ssid); }
    // Signal level as reported by the host.
    virtual int getLevel() const { return level_; }
    virtual void setLevel(int level) { level_ = level; }
    // The host's saved-network identifier.
    virtual int getNetworkId() const { return networkId_; }
    virtual void setNetworkId(int networkId) { networkId_ = networkId; }

private:
    bool lock_ = false;
    std::string state_;
    std::string ssid_;
    int level_ = -1;
    int networkId_ = -1;
};
