// The two record classes exactly as the game declares them: the serializer
// names the stored fields after these auto-properties and this assembly.
using System;
using Clutchbound.General.Data.Save;

namespace Brindlecap.BCLocalDataManager
{
    [Serializable]
    public class UserData : ICloneable
    {
        public int Version { get; private set; }
        public bool IsFirstPlay { get; set; }
        public int LoopCount { get; private set; }
        public int CheckPointIndex { get; private set; }
        public int Coins { get; private set; }
        public UpgradeData UpgradeData { get; private set; }

        public UserData(int version)
        {
            Version = version;
            OnInit();
        }

        public void OnInit()
        {
            LoopCount = 0;
            CheckPointIndex = 0;
            IsFirstPlay = true;
            Coins = 0;
            UpgradeData = new UpgradeData();
        }

        public void SetVersion(int version) { Version = version; }
        public void SetLoopCount(int loopCount) { LoopCount = loopCount; }
        public void SetCheckPointIndex(int index) { CheckPointIndex = index; }

        // The peer writes arbitrary values; the game changes coins only by gain and spend.
        public void SetCoins(int coins) { Coins = coins; }
        public void SetUpgradeData(UpgradeData upgradeData) { UpgradeData = upgradeData; }

        public object Clone() { return MemberwiseClone(); }
    }
}

namespace Clutchbound.General.Data.Save
{
    [Serializable]
    public class UpgradeData
    {
        public int RefreshRateUpgradeAmount { get; set; }
        public int MinionHealthUpgradeAmount { get; set; }
        public int MinionDamageUpgradeAmount { get; set; }
        public int PlayerHealthUpgradeAmount { get; set; }
        public int PlayerDamageUpgradeAmount { get; set; }
    }
}
