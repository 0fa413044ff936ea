package com.lumo.test;

import com.lumo.platform.Engine;
import com.lumo.platform.EngineRenderer;

// The transport's test host: answers each request by method name, and sends
// messages and keys the way the host would.
public final class EchoHost implements Engine.RequestHandler {
    public static void install() {
        Engine.setRequestHandler(new EchoHost());
    }

    // Answers "echo": the request back, with its UTF-16 length and code
    // point count, so the caller can tell whether characters arrived whole.
    @Override
    public String request(String json) {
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
        Engine.sendMessage("{\"module\":\"app\",\"action\":\"onAppAdd\",\"data\":{\"pkgName\":\"com.tv\","
                + "\"label\":\"" + label + "\"}}");
    }

    public static void sendNull() {
        Engine.sendMessage(null);
    }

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
