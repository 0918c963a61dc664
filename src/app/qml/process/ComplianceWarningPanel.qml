import Tolmo

// The compliance warning panel: the anomaly question of the step must be answered.
NoticeBanner {
    node: Scene.node("warningCompliance")
    title: Scene.node("titleComplianceWarning_t")
    body: Scene.node("textComplianceWarning_t")
    sign: "?"
}
