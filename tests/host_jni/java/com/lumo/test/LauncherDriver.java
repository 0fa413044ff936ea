package com.lumo.test;

import com.lumo.host.ReferenceHost;
import com.lumo.host.RenderThread;
import com.lumo.platform.Engine;

// The JVM test's hands on the reference host: one launcher at a time, run on
// its render thread; every call waits until the GL thread has it queued or
// answered.
public final class LauncherDriver {
    private static ReferenceHost host;
    private static RenderThread thread;
    private static boolean keepFirstFrame;

    private LauncherDriver() {}

    public static void start(String filesDir, String resourceDir, String appsJson, long timeMillis,
            int width, int height) throws Exception {
        host = new ReferenceHost(filesDir, appsJson, timeMillis);
        Engine.setRequestHandler(host);
        thread = new RenderThread(width, height, resourceDir);
        if (keepFirstFrame) {
            thread.keepFirstFrame();
        }
        thread.startAndWait();
    }

    // The JVM's default language and zone, which the reference host answers
    // the launcher's getLocale and getUtcOffset with.
    public static void setLocale(String languageTag, String zoneId) {
        java.util.Locale.setDefault(java.util.Locale.forLanguageTag(languageTag));
        java.util.TimeZone.setDefault(java.util.TimeZone.getTimeZone(zoneId));
    }

    public static void stop() throws Exception {
        if (thread != null) {
            thread.shutdown();
        }
        thread = null;
    }

    public static void key(int keyCode) {
        thread.keyDown(keyCode);
        thread.keyUp(keyCode);
    }

    // A tap at a view pixel (origin top left).
    public static void tap(float x, float y) {
        thread.touch(0, x, y);
        thread.touch(2, x, y);
    }

    public static void message(String json) {
        thread.sendMessage(json);
    }

    public static void pause() {
        thread.onPause();
    }

    public static void resume() {
        thread.onResume();
    }

    public static void replaceContext() {
        thread.replaceContext();
    }

    public static void renewSurface() {
        thread.renewSurface();
    }

    public static void setTimeMillis(long millis) {
        host.setTimeMillis(millis);
    }

    public static boolean waitUntilIdle(long timeoutMillis) throws Exception {
        return thread.waitUntilIdle(timeoutMillis);
    }

    public static byte[] frame() throws Exception {
        return thread.readFrame();
    }

    // Launchers started from now on keep their first frame for firstFrame().
    public static void keepFirstFrame() {
        keepFirstFrame = true;
    }

    public static byte[] firstFrame() {
        return thread.firstFrame();
    }

    public static long renderCalls() throws Exception {
        return thread.renderCalls();
    }

    public static int renderNow() throws Exception {
        return thread.renderNow();
    }

    public static String requests() {
        return String.join("\n", host.requests());
    }
}
