/*
 * Builds the node tree of an audio content block in its resting state. The title is visible, while
 * both players, the path and the unavailable notice start hidden for other code to switch on.
 * Small helpers add the hidden nodes and the volume controls that the two players share.
 */
#include "core/media/audio_template.h"

#include <string>

namespace tolmo {

namespace {

Node& hidden(Node& parent, const char* name) {
    Node& n = parent.add(name);
    n.active = false;
    return n;
}

// Adds a bar with a maximum of 1 and four hidden icons, volumeIcon0 to volumeIcon3. It runs for
// both players, so these names occur twice in the tree and need their parent to tell them apart.
void addVolume(Node& player) {
    Node& bar = player.add("volumeBar");
    bar.maxValue = 1;
    for (int i = 0; i < 4; ++i) hidden(player, ("volumeIcon" + std::to_string(i)).c_str());
}

}  // namespace

std::unique_ptr<Node> audioContentTemplate() {
    auto root = std::make_unique<Node>("AudioContent");
    root->addTag("Audio");
    root->add("title");
    hidden(*root, "pathMusic");
    hidden(*root, "unavailable");

    Node& player = hidden(*root, "musicPlayer");
    hidden(player, "cover");
    player.add("artistName");
    player.add("trackTitle");
    player.add("btPlay");
    // Play is visible and pause hidden, which matches a player that is not yet running.
    hidden(player, "btPause");
    player.add("btPreviousSong");
    player.add("btNextSong");
    hidden(player, "btShuffle");
    Node& repeat = player.add("btRepeat");
    hidden(repeat, "repeatOne").text = "1";
    player.add("displayTimeBar").interactable = false;
    player.add("interactiveTimeBar");
    player.add("timeElapsed").text = "00:00";
    player.add("timeTotal").text = "00:00";
    addVolume(player);

    Node& manager = hidden(*root, "musicManager");
    Node& toggle = manager.add("btToggle");
    toggle.add("iconPlay");
    hidden(toggle, "iconPause");
    Node& now = manager.add("nowPlaying");
    now.add("nowPlaying_t").text = "---";
    now.add("nowPlayingBar").interactable = false;
    addVolume(manager);
    return root;
}

}  // namespace tolmo
