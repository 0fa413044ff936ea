package com.lumo.host;

import com.lumo.platform.EngineRenderer;

import java.util.concurrent.Callable;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

// The reference host's GL thread: what a GL surface view's render thread does
// for the launcher, on an EGL pbuffer instead of a window.
//
// It renders on demand. After an event that wants a frame (a key, a touch, a
// host message, a resume, the library's requestRender) it calls nativeRender;
// the answer schedules the next call (0: the next vsync, here 1/60 s after the
// last frame; -1: none until the next such event). Each call ends with a swap,
// as a GL surface view's does after each frame, so the driver's queued work
// for the frame is done and freed. Queries (the frame's
// pixels, counters) run on the thread without asking for a frame, after the
// frame that the events queued before them asked for.
public final class RenderThread extends Thread {
    private static final long VSYNC_NANOS = 16_666_667L;

    private static final class Event {
        final Runnable task;
        final boolean wantsFrame;

        Event(Runnable task, boolean wantsFrame) {
            this.task = task;
            this.wantsFrame = wantsFrame;
        }
    }

    private final LinkedBlockingQueue<Event> events = new LinkedBlockingQueue<>();
    private final EngineRenderer renderer = new EngineRenderer();
    private final int width;
    private final int height;
    private final String resourceDir;
    private final CompletableFuture<Void> started = new CompletableFuture<>();

    // Owned by the GL thread.
    private EglPbuffer surface;
    private volatile boolean running = true;
    private boolean paused;
    private long nextFrameNanos = -1;   // when the next frame is due; -1: none
    private int lastAnswer;
    private long renderCalls;
    private volatile boolean keepFirstFrame;
    private volatile byte[] firstFrame;

    public RenderThread(int width, int height, String resourceDir) {
        super("lumo-gl");
        this.width = width;
        this.height = height;
        this.resourceDir = resourceDir;
        renderer.setRenderRequest(() -> events.offer(new Event(() -> {}, true)));
    }

    // Starts the thread and waits until the launcher has its surface.
    public void startAndWait() throws InterruptedException, ExecutionException {
        start();
        started.get();
    }

    @Override
    public void run() {
        try {
            surface = new EglPbuffer(width, height);
            renderer.nativeInit(width, height, resourceDir);
            renderer.nativeResize(width, height);
            // As a surface view does: created, changed, then the first frame.
            render();
            if (keepFirstFrame) {
                firstFrame = surface.readPixels();
            }
            started.complete(null);
        } catch (RuntimeException e) {
            started.completeExceptionally(e);
            return;
        }
        try {
            loop();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } finally {
            surface.destroy();
        }
    }

    private void loop() throws InterruptedException {
        while (running) {
            Event event = waitForEvent();
            boolean frame = event == null;   // the frame that was due
            while (event != null) {
                // A query sees the frame that the input queued before it asked for.
                if (!event.wantsFrame && frame && !paused) {
                    render();
                    frame = false;
                }
                event.task.run();
                frame |= event.wantsFrame;
                event = events.poll();
            }
            if (running && frame && !paused) {
                render();
            }
        }
    }

    private Event waitForEvent() throws InterruptedException {
        if (paused || nextFrameNanos < 0) {
            return events.take();
        }
        long wait = nextFrameNanos - System.nanoTime();
        return wait <= 0 ? events.poll() : events.poll(wait, TimeUnit.NANOSECONDS);
    }

    private void render() {
        lastAnswer = renderer.nativeRender();
        surface.swap();
        ++renderCalls;
        long now = System.nanoTime();
        if (lastAnswer < 0) {
            nextFrameNanos = -1;
        } else {
            nextFrameNanos = now + Math.max(VSYNC_NANOS, TimeUnit.MILLISECONDS.toNanos(lastAnswer));
        }
    }

    // ---- from any thread, as a GL surface view's owner does ----

    // Runs on the GL thread, then renders (input, messages).
    public void queueEvent(Runnable task) {
        events.offer(new Event(task, true));
    }

    // Runs on the GL thread and waits for the result, without a frame.
    public <T> T call(Callable<T> task) throws InterruptedException, ExecutionException {
        CompletableFuture<T> result = new CompletableFuture<>();
        events.offer(new Event(() -> {
            try {
                result.complete(task.call());
            } catch (Exception e) {
                result.completeExceptionally(e);
            }
        }, false));
        return result.get();
    }

    public void keyDown(int keyCode) {
        queueEvent(() -> renderer.nativeKeyDown(keyCode));
    }

    public void keyUp(int keyCode) {
        queueEvent(() -> renderer.nativeKeyUp(keyCode));
    }

    public void touch(int action, float x, float y) {
        queueEvent(() -> renderer.nativeTouch(action, x, y));
    }

    // A host message, delivered on the GL thread, where it is handled at once.
    public void sendMessage(String json) {
        queueEvent(() -> com.lumo.platform.Engine.sendMessage(json));
    }

    public void onPause() {
        queueEvent(() -> {
            renderer.nativePause();
            paused = true;
        });
    }

    public void onResume() {
        queueEvent(() -> {
            paused = false;
            renderer.nativeResume();
        });
    }

    // The context is lost and a new one made, as when a box's surface view
    // gets a new EGL context: the launcher is initialised again.
    public void replaceContext() {
        queueEvent(() -> {
            surface.destroy();
            surface = new EglPbuffer(width, height);
            renderer.nativeInit(width, height, resourceDir);
            renderer.nativeResize(width, height);
        });
    }

    // The surface is made again around the same context, as a surface view
    // that keeps its context across a pause does: nativeInit again.
    public void renewSurface() {
        queueEvent(() -> {
            renderer.nativeInit(width, height, resourceDir);
            renderer.nativeResize(width, height);
        });
    }

    // The renderer object, for a host's other threads, which may send keys
    // and messages too (docs/android.md).
    public EngineRenderer renderer() {
        return renderer;
    }

    // ---- queries (the GL thread's state, read on it) ----

    // Asks for the first frame to be read back as soon as it is drawn (a
    // 1080p frame is 8 MB, held for as long as this thread is); before
    // startAndWait.
    public void keepFirstFrame() {
        keepFirstFrame = true;
    }

    // The first frame the launcher drew, read back as soon as it was drawn;
    // null unless keepFirstFrame was asked for.
    public byte[] firstFrame() {
        return firstFrame;
    }

    public byte[] readFrame() throws InterruptedException, ExecutionException {
        return call(() -> surface.readPixels());
    }

    public long renderCalls() throws InterruptedException, ExecutionException {
        return call(() -> renderCalls);
    }

    public int lastAnswer() throws InterruptedException, ExecutionException {
        return call(() -> lastAnswer);
    }

    // One nativeRender outside the schedule; its answer.
    public int renderNow() throws InterruptedException, ExecutionException {
        return call(() -> {
            render();
            return lastAnswer;
        });
    }

    // Waits until the launcher asks for no frame (its last answer was -1
    // and no event is queued); false after `timeoutMillis`.
    public boolean waitUntilIdle(long timeoutMillis) throws InterruptedException, ExecutionException {
        long end = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(timeoutMillis);
        while (System.nanoTime() < end) {
            if (call(() -> renderCalls > 0 && nextFrameNanos < 0 && events.isEmpty())) {
                return true;
            }
            Thread.sleep(20);
        }
        return false;
    }

    public void shutdown() throws InterruptedException {
        events.offer(new Event(() -> running = false, false));
        join();
    }
}
