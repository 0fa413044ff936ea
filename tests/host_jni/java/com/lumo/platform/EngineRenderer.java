package com.lumo.platform;

// The host's renderer view, reduced to its native key entries.
public class EngineRenderer {
    public native boolean nativeKeyDown(int keyCode);
    public native boolean nativeKeyUp(int keyCode);
    public native boolean nativeKeyLongPress();

    public static boolean keyDown(int keyCode) {
        return new EngineRenderer().nativeKeyDown(keyCode);
    }

    public static boolean keyUp(int keyCode) {
        return new EngineRenderer().nativeKeyUp(keyCode);
    }

    public static boolean longPress() {
        return new EngineRenderer().nativeKeyLongPress();
    }
}
