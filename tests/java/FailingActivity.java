package com.quillmoor.engine;

/** A test activity whose tips fail, the way a broken native service would throw into the game. */
public class FailingActivity extends TestActivity {
    @Override
    public void showTips(String text) {
        throw new IllegalStateException("no tips for " + text);
    }
}
