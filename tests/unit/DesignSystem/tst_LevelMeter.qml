import QtQuick
import QtTest
import Tolvan.DesignSystem

TestCase {
    id: testCase

    name: "LevelMeter"
    width: 200
    height: 100
    visible: true
    when: windowShown

    Component {
        id: meterComponent

        LevelMeter {}
    }

    function init() {
        Appearance.dark = false
        Appearance.reduceMotion = false
    }

    function cleanup() {
        init()
    }

    function bars(meter) {
        const found = []
        for (let i = 0; i < 7; ++i) {
            found.push(findChild(meter, "bar" + i))
        }
        return found
    }

    function heightsOf(meter) {
        return bars(meter).map(bar => bar.height)
    }

    function near(actual, expected) {
        return actual.length === expected.length
            && actual.every((value, i) => Math.abs(value - expected[i]) < 1e-9)
    }

    // Active bars: clamped level × 38 × weight + 8.
    function test_heights_data() {
        const resting = [8, 8, 8, 8, 8, 8, 8]
        const full = [25.1, 34.6, 46, 39.16, 28.9, 42.96, 27]
        return [
            { tag: "active, level -1", active: true, level: -1, heights: resting },
            { tag: "active, level 0", active: true, level: 0, heights: resting },
            { tag: "active, level 0.3", active: true, level: 0.3,
              heights: [13.13, 15.98, 19.4, 17.348, 14.27, 18.488, 13.7] },
            { tag: "active, level 1", active: true, level: 1, heights: full },
            { tag: "active, level 5", active: true, level: 5, heights: full },
            { tag: "resting, level 0.3", active: false, level: 0.3, heights: resting },
            { tag: "resting, level 1", active: false, level: 1, heights: resting },
        ]
    }

    function test_heights(data) {
        const meter = createTemporaryObject(meterComponent, testCase,
                                            { active: data.active, level: data.level })
        tryVerify(() => near(heightsOf(meter), data.heights), 2000,
                  "heights " + heightsOf(meter))
    }

    function test_colours_data() {
        return [
            { tag: "active, light", active: true, dark: false, colour: "#c2606c" },
            { tag: "active, dark", active: true, dark: true, colour: "#d3737f" },
            { tag: "resting, light", active: false, dark: false, colour: "#73b6a89e" },
            { tag: "resting, dark", active: false, dark: true, colour: "#7383766c" },
        ]
    }

    function test_colours(data) {
        Appearance.dark = data.dark
        const meter = createTemporaryObject(meterComponent, testCase, { active: data.active })
        for (const bar of bars(meter)) {
            compare(String(bar.color), data.colour)
        }
    }

    // Seven 6-point capsules, 6 points apart, centred in a row 48 high and 78 wide.
    function test_layout() {
        const meter = createTemporaryObject(meterComponent, testCase, { active: true, level: 1 })
        compare(meter.implicitWidth, 78)
        compare(meter.implicitHeight, 48)
        meter.width = meter.implicitWidth
        meter.height = meter.implicitHeight
        tryVerify(() => near(heightsOf(meter), [25.1, 34.6, 46, 39.16, 28.9, 42.96, 27]))

        bars(meter).forEach((bar, i) => {
            const box = bar.mapToItem(meter, 0, 0, bar.width, bar.height)
            compare(box.width, 6)
            fuzzyCompare(box.x, i * 12, 1e-9)
            fuzzyCompare(box.y + box.height / 2, 24, 1e-9)
            compare(bar.radius, 3)
        })
    }

    function test_levelChanges_data() {
        return [{ tag: "with motion", reduceMotion: false },
                { tag: "reduce motion", reduceMotion: true }]
    }

    // A level change eases out over 0.12 s; with reduce motion it lands at once.
    function test_levelChanges(data) {
        Appearance.reduceMotion = data.reduceMotion
        const meter = createTemporaryObject(meterComponent, testCase, { active: true, level: 0 })
        const full = [25.1, 34.6, 46, 39.16, 28.9, 42.96, 27]

        meter.level = 1

        compare(near(heightsOf(meter), full), data.reduceMotion)
        tryVerify(() => near(heightsOf(meter), full), 2000)
    }

    function test_stoppingRestsTheBarsAtOnce() {
        const meter = createTemporaryObject(meterComponent, testCase, { active: true, level: 1 })
        tryVerify(() => near(heightsOf(meter), [25.1, 34.6, 46, 39.16, 28.9, 42.96, 27]))

        meter.active = false

        verify(near(heightsOf(meter), [8, 8, 8, 8, 8, 8, 8]), "heights " + heightsOf(meter))
    }

    function test_hiddenFromAssistiveTechnologies() {
        const meter = createTemporaryObject(meterComponent, testCase)
        verify(meter.Accessible.ignored)
    }
}
