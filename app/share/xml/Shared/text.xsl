<?xml version="1.0" encoding="UTF-8"?>
<!-- Text helpers of the stat blocks. A stat block is text holding a few HTML tags (<b>, <br>),
     shown as rich text, so the values it quotes are escaped here. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

	<xsl:template name="replace">
		<xsl:param name="text"/>
		<xsl:param name="from"/>
		<xsl:param name="to"/>
		<xsl:choose>
			<xsl:when test="contains($text, $from)">
				<xsl:value-of select="substring-before($text, $from)"/>
				<xsl:value-of select="$to"/>
				<xsl:call-template name="replace">
					<xsl:with-param name="text" select="substring-after($text, $from)"/>
					<xsl:with-param name="from" select="$from"/>
					<xsl:with-param name="to" select="$to"/>
				</xsl:call-template>
			</xsl:when>
			<xsl:otherwise>
				<xsl:value-of select="$text"/>
			</xsl:otherwise>
		</xsl:choose>
	</xsl:template>

	<!-- The value as rich text: &, < and > as references. -->
	<xsl:template name="rich">
		<xsl:param name="text" select="."/>
		<xsl:choose>
			<!-- Most values hold none of them: no copies of the text to replace in. -->
			<xsl:when test="not(contains($text, '&amp;') or contains($text, '&lt;') or contains($text, '&gt;'))">
				<xsl:value-of select="$text"/>
			</xsl:when>
			<xsl:otherwise>
				<xsl:call-template name="escape"><xsl:with-param name="text" select="$text"/></xsl:call-template>
			</xsl:otherwise>
		</xsl:choose>
	</xsl:template>

	<xsl:template name="escape">
		<xsl:param name="text"/>
		<xsl:variable name="amp">
			<xsl:call-template name="replace">
				<xsl:with-param name="text" select="string($text)"/>
				<xsl:with-param name="from" select="'&amp;'"/>
				<xsl:with-param name="to" select="'&amp;amp;'"/>
			</xsl:call-template>
		</xsl:variable>
		<xsl:variable name="lt">
			<xsl:call-template name="replace">
				<xsl:with-param name="text" select="$amp"/>
				<xsl:with-param name="from" select="'&lt;'"/>
				<xsl:with-param name="to" select="'&amp;lt;'"/>
			</xsl:call-template>
		</xsl:variable>
		<xsl:call-template name="replace">
			<xsl:with-param name="text" select="$lt"/>
			<xsl:with-param name="from" select="'&gt;'"/>
			<xsl:with-param name="to" select="'&amp;gt;'"/>
		</xsl:call-template>
	</xsl:template>

	<!-- Bold label, as rich text. -->
	<xsl:template name="label">
		<xsl:param name="text"/>
		<xsl:text>&lt;b&gt;</xsl:text>
		<xsl:value-of select="$text"/>
		<xsl:text>&lt;/b&gt; </xsl:text>
	</xsl:template>

	<xsl:template name="break">
		<xsl:text>&lt;br&gt;&#10;</xsl:text>
	</xsl:template>

	<!-- The values of the nodes joined by ", ", each escaped. -->
	<xsl:template name="list">
		<xsl:param name="nodes"/>
		<xsl:for-each select="$nodes">
			<xsl:if test="position() &gt; 1">, </xsl:if>
			<xsl:call-template name="rich"/>
		</xsl:for-each>
	</xsl:template>

	<!-- A purse: "4 pp, 333 gp, 22 sp, 11 cp". -->
	<xsl:template name="coins">
		<xsl:param name="currency"/>
		<xsl:for-each select="$currency/pp | $currency/gp | $currency/sp | $currency/cp">
			<xsl:if test="position() &gt; 1">, </xsl:if>
			<xsl:value-of select="."/>
			<xsl:text> </xsl:text>
			<xsl:value-of select="local-name()"/>
		</xsl:for-each>
	</xsl:template>

	<!-- The sum of name/value modifiers. -->
	<xsl:template name="sum-modifiers">
		<xsl:param name="modifiers"/>
		<xsl:param name="names"/>
		<xsl:variable name="total" select="sum($modifiers/modifier[contains($names, concat('|', @name, '|')) and number(@value) = number(@value)]/@value)"/>
		<xsl:value-of select="$total"/>
	</xsl:template>

	<!-- A number with its sign: +0, +3, -1. -->
	<xsl:template name="signed">
		<xsl:param name="value"/>
		<xsl:if test="number($value) &gt;= 0">+</xsl:if>
		<xsl:value-of select="number($value)"/>
	</xsl:template>

</xsl:stylesheet>
