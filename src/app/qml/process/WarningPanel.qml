import Tolmo

// The warning panel: what the step needs before Next (a choice, or a value).
NoticeBanner {
    node: Scene.node("warning")
    title: Scene.node("titleWarning_t")
    body: Scene.node("textWarning_t")
}
