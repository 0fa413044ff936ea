package com.lumo.platform;

// The launcher library's host class. The library calls request() for
// everything it needs from the system and waits for the answer; the host
// reports later results with sendMessage(). The threads of both:
// docs/android.md, "The renderer entries".
//
// The library is loaded from the path in the "lumo.jni.library" property
// when it is set (a JVM on a Linux machine), else by name (an Android app).
public final class Engine {
    // Answers one request text; null counts as no answer.
    public interface RequestHandler {
        String request(String json);
    }

    private static volatile RequestHandler handler;

    static {
        String path = System.getProperty("lumo.jni.library");
        if (path != null) {
            System.load(path);
        } else {
            System.loadLibrary("lumo_jni");
        }
    }

    private Engine() {}

    public static void setRequestHandler(RequestHandler requestHandler) {
        handler = requestHandler;
    }

    // Called by the library; answers with the installed handler.
    public static String request(String json) {
        RequestHandler current = handler;
        return current == null ? null : current.request(json);
    }

    // A host message (JSON) for the launcher.
    public static native void sendMessage(String message);
}
