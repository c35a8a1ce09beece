// The reference peer for the save file: writes a record with .NET's own
// binary serializer from key=value pairs, or reads one back as JSON.
//   mono NrbfPeer.exe write FILE [Key=Value ...]   (UpgradeData=null drops the counts)
//   mono NrbfPeer.exe read FILE
// Exit codes: 0 done, 1 the file could not be read as a record, 2 bad usage.
using System;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Brindlecap.BCLocalDataManager;
using Clutchbound.General.Data.Save;

static class Peer
{
    static int Main(string[] args)
    {
        if (args.Length >= 2 && args[0] == "write")
            return Write(args);
        if (args.Length == 2 && args[0] == "read")
            return Read(args[1]);
        Console.Error.WriteLine("usage: NrbfPeer.exe write FILE [Key=Value ...] | read FILE");
        return 2;
    }

    static int Write(string[] args)
    {
        var data = new UserData(1);
        var upgrades = data.UpgradeData;
        for (int i = 2; i < args.Length; ++i)
        {
            int eq = args[i].IndexOf('=');
            if (eq < 0)
            {
                Console.Error.WriteLine("not Key=Value: " + args[i]);
                return 2;
            }
            string key = args[i].Substring(0, eq), value = args[i].Substring(eq + 1);
            switch (key)
            {
                case "Version": data.SetVersion(Int(value)); break;
                case "IsFirstPlay": data.IsFirstPlay = bool.Parse(value); break;
                case "LoopCount": data.SetLoopCount(Int(value)); break;
                case "CheckPointIndex": data.SetCheckPointIndex(Int(value)); break;
                case "Coins": data.SetCoins(Int(value)); break;
                case "UpgradeData":
                    if (value != "null")
                    {
                        Console.Error.WriteLine("UpgradeData takes only null");
                        return 2;
                    }
                    upgrades = null;
                    break;
                case "RefreshRateUpgradeAmount": upgrades.RefreshRateUpgradeAmount = Int(value); break;
                case "MinionHealthUpgradeAmount": upgrades.MinionHealthUpgradeAmount = Int(value); break;
                case "MinionDamageUpgradeAmount": upgrades.MinionDamageUpgradeAmount = Int(value); break;
                case "PlayerHealthUpgradeAmount": upgrades.PlayerHealthUpgradeAmount = Int(value); break;
                case "PlayerDamageUpgradeAmount": upgrades.PlayerDamageUpgradeAmount = Int(value); break;
                default:
                    Console.Error.WriteLine("unknown key: " + key);
                    return 2;
            }
        }
        data.SetUpgradeData(upgrades);
        using (var stream = File.Create(args[1]))
            new BinaryFormatter().Serialize(stream, data);
        return 0;
    }

    static int Read(string path)
    {
        UserData data;
        try
        {
            using (var stream = File.OpenRead(path))
                data = (UserData)new BinaryFormatter().Deserialize(stream);
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
        var json = new StringBuilder();
        json.Append("{\"Version\":").Append(Num(data.Version));
        json.Append(",\"IsFirstPlay\":").Append(data.IsFirstPlay ? "true" : "false");
        json.Append(",\"LoopCount\":").Append(Num(data.LoopCount));
        json.Append(",\"CheckPointIndex\":").Append(Num(data.CheckPointIndex));
        json.Append(",\"Coins\":").Append(Num(data.Coins));
        json.Append(",\"UpgradeData\":");
        var u = data.UpgradeData;
        if (u == null)
            json.Append("null");
        else
            json.Append("{\"RefreshRateUpgradeAmount\":").Append(Num(u.RefreshRateUpgradeAmount))
                .Append(",\"MinionHealthUpgradeAmount\":").Append(Num(u.MinionHealthUpgradeAmount))
                .Append(",\"MinionDamageUpgradeAmount\":").Append(Num(u.MinionDamageUpgradeAmount))
                .Append(",\"PlayerHealthUpgradeAmount\":").Append(Num(u.PlayerHealthUpgradeAmount))
                .Append(",\"PlayerDamageUpgradeAmount\":").Append(Num(u.PlayerDamageUpgradeAmount))
                .Append("}");
        json.Append("}");
        Console.WriteLine(json.ToString());
        return 0;
    }

    static int Int(string s) { return int.Parse(s, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture); }
    static string Num(int v) { return v.ToString(CultureInfo.InvariantCulture); }
}
