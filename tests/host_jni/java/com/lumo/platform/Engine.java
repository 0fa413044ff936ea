package com.lumo.platform;

// The host class as the JVM test plays it: a static request() that answers
// by method name, and the native sendMessage() of the launcher library,
// which is loaded from the path in the "lumo.jni.library" property.
public class Engine {
    static {
        System.load(System.getProperty("lumo.jni.library"));
    }

    public static native void sendMessage(String message);

    // Answers "echo": the request back, with its UTF-16 length and code
    // point count, so the caller can tell whether characters arrived whole.
    public static String request(String json) {
        if (json.contains("\"method\":\"nullReply\"")) {
            return null;
        }
        if (json.contains("\"method\":\"throw\"")) {
            throw new IllegalStateException("the host failed");
        }
        if (json.contains("\"method\":\"nul\"")) {
            return "a\u0000b";
        }
        if (json.contains("\"method\":\"astral\"")) {
            return "\u7535\u89c6 \uD83D\uDCFA";
        }
        return json.length() + "/" + json.codePointCount(0, json.length()) + ":" + json;
    }

    // Sends an "onAppAdd" message built on the Java side.
    public static void sendAppAdded(String label) {
        sendMessage("{\"module\":\"app\",\"action\":\"onAppAdd\",\"data\":{\"pkgName\":\"com.tv\","
                + "\"label\":\"" + label + "\"}}");
    }

    public static void sendNull() {
        sendMessage(null);
    }
}
