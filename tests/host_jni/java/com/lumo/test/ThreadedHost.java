package com.lumo.test;

import com.lumo.host.ReferenceHost;
import com.lumo.host.RenderThread;
import com.lumo.platform.Engine;
import com.lumo.platform.EngineRenderer;

import java.util.ArrayList;
import java.util.List;

// A Java host as a box's app is one: its own threads (broadcast receivers,
// the main thread's key handling) send keys and messages while the GL thread
// renders, and the program ends by returning from main, which only ends when
// no thread the library attached keeps the VM alive.
//
//   java -Xcheck:jni -cp CLASSES -Dlumo.jni.library=… -Dlumo.egl.library=…
//        com.lumo.test.ThreadedHost FILES_DIR RESOURCE_DIR SECONDS
//
// Prints "ok" at the end, or each check that failed (and exits 1 by
// throwing from main).
public final class ThreadedHost {
    private static final int DPAD_LEFT = 21;
    private static final int DPAD_RIGHT = 22;
    private static final int DPAD_DOWN = 20;
    private static final int DPAD_UP = 19;
    private static final int[] KEYS = {DPAD_RIGHT, DPAD_DOWN, DPAD_LEFT, DPAD_UP};

    private static final List<String> failures = new ArrayList<>();

    private ThreadedHost() {}

    private static synchronized void fail(String what) {
        failures.add(what);
        System.out.println("FAILED: " + what);
    }

    public static void main(String[] args) throws Exception {
        String filesDir = args[0];
        String resourceDir = args[1];
        double seconds = Double.parseDouble(args[2]);

        ReferenceHost host = new ReferenceHost(filesDir, "[]", 1740794340000L);
        Engine.setRequestHandler(host);

        // Nothing runs before the renderer starts: no key is handled.
        EngineRenderer early = new EngineRenderer();
        if (early.nativeKeyDown(DPAD_DOWN)) fail("a key before nativeInit answered true");
        if (early.nativeKeyUp(DPAD_DOWN)) fail("a key-up before nativeInit answered true");
        if (early.nativeKeyLongPress()) fail("a long press before nativeInit answered true");

        RenderThread gl = new RenderThread(1280, 720, resourceDir);
        gl.startAndWait();
        EngineRenderer renderer = gl.renderer();

        // The renderer entries belong to the GL thread: elsewhere they do
        // nothing (with one warning each).
        for (int i = 0; i < 3; ++i) {
            if (renderer.nativeRender() != -1) fail("nativeRender off the GL thread drew");
            renderer.nativeResize(1, 1);
            renderer.nativeTouch(0, 10, 10);
        }

        long end = System.nanoTime() + (long) (seconds * 1e9);
        Thread keys = new Thread(() -> {
            int i = 0;
            while (System.nanoTime() < end) {
                int key = KEYS[i++ % KEYS.length];
                if (!renderer.nativeKeyDown(key)) fail("a mapped key from another thread answered false");
                renderer.nativeKeyUp(key);
                if (renderer.nativeKeyDown(4242)) fail("an unmapped key answered true");
                pause(3);
            }
        }, "keys");
        Thread messages = new Thread(() -> {
            int i = 0;
            while (System.nanoTime() < end) {
                String pkg = "com.example.app" + (i++ % 5);
                Engine.sendMessage("{\"module\":\"app\",\"action\":\"onAppAdd\",\"data\":{\"pkgName\":\"" + pkg
                        + "\",\"className\":\"" + pkg + ".Main\",\"label\":\"App " + i + "\",\"type\":5}}");
                Engine.sendMessage("{\"module\":\"app\",\"action\":\"onAppDelete\",\"data\":{\"pkgName\":\""
                        + pkg + "\"}}");
                Engine.sendMessage("{\"module\":\"wifi\",\"action\":\"wifiStatusChanged\",\"data\":{\"status\":"
                        + (i % 4) + "}}");
                pause(2);
            }
        }, "messages");
        keys.start();
        messages.start();
        keys.join();
        messages.join();

        // Under user-mode emulation (LUMO_EMULATED) everything takes several times longer.
        long restMillis = System.getenv("LUMO_EMULATED") != null ? 160000 : 20000;
        if (!gl.waitUntilIdle(restMillis)) fail("the launcher did not come to rest after the keys and messages");
        if (gl.renderCalls() < 10) fail("the GL thread hardly rendered: " + gl.renderCalls());
        gl.shutdown();

        if (!failures.isEmpty()) {
            throw new AssertionError(failures.size() + " checks failed");
        }
        System.out.println("ok");
        // Returns from main: the VM ends once no non-daemon thread is left.
    }

    private static void pause(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
