package com.lumo.host;

import com.lumo.platform.Engine;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.TimeZone;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

// The system side of the reference host: answers the launcher's requests
// like a small box (a files directory, installed apps, a clock, the JVM's
// default locale and time zone, Wi-Fi connected) and keeps the list of what was asked ("module/method").
public final class ReferenceHost implements Engine.RequestHandler {
    private static final Pattern MODULE = Pattern.compile("\"module\":\"([^\"]*)\"");
    private static final Pattern METHOD = Pattern.compile("\"method\":\"([^\"]*)\"");
    private static final Pattern PACKAGE = Pattern.compile("\"pkgName\":\"([^\"]*)\"");

    private final String filesDir;
    private final String appsJson;   // a JSON array of app objects
    private volatile long timeMillis;
    private final List<String> requests = new ArrayList<>();

    public ReferenceHost(String filesDir, String appsJson, long timeMillis) {
        this.filesDir = filesDir;
        this.appsJson = appsJson;
        this.timeMillis = timeMillis;
    }

    public void setTimeMillis(long millis) {
        timeMillis = millis;
    }

    public synchronized List<String> requests() {
        return new ArrayList<>(requests);
    }

    @Override
    public String request(String json) {
        String module = find(MODULE, json);
        String method = find(METHOD, json);
        synchronized (this) {
            requests.add(module + "/" + method);
        }
        switch (module + "/" + method) {
            case "common/getFilesDir":
                return filesDir;
            case "common/getCacheDir":
                return filesDir + "/cache";
            case "common/getChannel":
                return "reference";
            case "common/getBootStart":
                return "false";
            case "app/getAppList":
                return "{\"data\":{\"list\":" + appsJson + "}}";
            case "download/hasPackageSource":
                return "true";
            case "app/isPackageInstalled":
                return appsJson.contains("\"pkgName\":\"" + find(PACKAGE, json) + "\"") ? "true" : "false";
            case "time/getTime":
                return Long.toString(timeMillis);
            case "common/getLocale":
                // The viewer's language as the system has it, e.g. "ja-JP".
                return Locale.getDefault().toLanguageTag();
            case "time/getUtcOffset":
                // Seconds east of UTC at the host's clock, daylight saving included.
                return Integer.toString(TimeZone.getDefault().getOffset(timeMillis) / 1000);
            case "wifi/getWifiStatus":
                return "3";
            case "wifi/getWifiTitle":
                return "Status_RSSI_3";
            case "common/getScreenSaverMinutes":
                // The box's own screen timeout blanks it; the launcher's saver stays off.
                return "0";
            case "power/getPowerActions":
                return "{\"powerOff\":true,\"reboot\":true,\"suspend\":true}";
            case "power/powerOff":
            case "power/reboot":
            case "power/suspend":
                // A reference box only notes it (the list of requests above).
                System.err.println("reference host: " + method);
                return "";
            default:
                return "";
        }
    }

    private static String find(Pattern pattern, String json) {
        Matcher m = pattern.matcher(json);
        return m.find() ? m.group(1) : "";
    }
}
