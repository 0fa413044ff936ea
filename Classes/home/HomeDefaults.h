#pragma once
// Build settings of the home screen: the apps that the market, live-TV and
// video buttons download when no such app is installed.
//
// Each value can be replaced for a build by defining the macro on the
// compiler's command line, e.g.
//   cmake -DCMAKE_CXX_FLAGS='-DLUMO_TV_APK_URL=\"http://example/tv.apk\"'
// The defaults match the packages that the simulated box offers.

#ifndef LUMO_TV_APK_URL
#define LUMO_TV_APK_URL "http://apps.lumo.example/tv.apk"
#endif
#ifndef LUMO_VIDEO_APK_URL
#define LUMO_VIDEO_APK_URL "http://apps.lumo.example/video.apk"
#endif
#ifndef LUMO_MARKET_APK_URL
#define LUMO_MARKET_APK_URL "http://apps.lumo.example/market.apk"
#endif
// Package name of the live-TV app that the live-TV button installs.
#ifndef LUMO_TV_DEFAULT_PACKAGE
#define LUMO_TV_DEFAULT_PACKAGE "com.lumo.livetv"
#endif

namespace HomeDefaults {
inline constexpr const char* kTvApkUrl = LUMO_TV_APK_URL;
inline constexpr const char* kVideoApkUrl = LUMO_VIDEO_APK_URL;
inline constexpr const char* kMarketApkUrl = LUMO_MARKET_APK_URL;
inline constexpr const char* kTvPackageName = LUMO_TV_DEFAULT_PACKAGE;
// These two are fixed by the apps themselves.
inline constexpr const char* kVideoPackageName = "com.tavro.tv";
inline constexpr const char* kMarketPackageName = "com.lumo.market";
}  // namespace HomeDefaults
